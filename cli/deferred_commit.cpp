/*
 * Keeps a per-thread chain of DeferredCommit scopes. The constructor pushes a scope and the
 * destructor pops it. deferCommit lets the innermost scope pass one replacing file, with that
 * scope's outcome, to its SharedSync.
 */
#include "deferred_commit.h"

#include <utility>

namespace quintarel::cli {

namespace {
thread_local DeferredCommit* current = nullptr;
}

DeferredCommit::DeferredCommit(SharedSync* sync, SharedSync::Outcome outcome)
    : sync_(sync), outcome_(std::move(outcome)), outer_(current) {
    current = this;
}

DeferredCommit::~DeferredCommit() { current = outer_; }

bool deferCommit(std::unique_ptr<ReplacingFile>& file) {
    DeferredCommit* scope = current;
    // Only the innermost scope is checked; outer scopes never take a file.
    if (!scope || !scope->sync_ || scope->taken_ || !file || !file->replacesAFile()) return false;
    scope->taken_ = true;
    scope->sync_->add(std::move(file), std::move(scope->outcome_));
    return true;
}

}  // namespace quintarel::cli
