#pragma once
// While a batch lists one picture on this thread, the file that picture
// replaces may be left to the batch's shared sync instead of being synced on
// its own: the picture's outcome then comes when the batch's group of files
// is committed. Outside such a scope every file commits at once.

#include <memory>

#include "file_writer.h"
#include "shared_sync.h"

namespace quintarel::cli {

class DeferredCommit {
  public:
    // With no `sync`, nothing is deferred.
    DeferredCommit(SharedSync* sync, SharedSync::Outcome outcome);
    ~DeferredCommit();
    DeferredCommit(const DeferredCommit&) = delete;
    DeferredCommit& operator=(const DeferredCommit&) = delete;

    // Whether this picture's file was taken: its outcome is then the Outcome's.
    bool taken() const { return taken_; }

  private:
    friend bool deferCommit(std::unique_ptr<ReplacingFile>& file);
    SharedSync* sync_;
    SharedSync::Outcome outcome_;
    bool taken_ = false;
    DeferredCommit* outer_;
};

// Hands a complete file that replaces a file to the scope's shared sync, if
// this thread is in a scope that has not taken one yet; false leaves the
// file to be committed by the caller.
bool deferCommit(std::unique_ptr<ReplacingFile>& file);

}  // namespace quintarel::cli
