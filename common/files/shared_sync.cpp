#include "shared_sync.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace quintarel {

SharedSync::SharedSync(std::size_t together) : together_(std::max<std::size_t>(1, together)) {}

SharedSync::~SharedSync() {
    for (auto& waiting : waiting_) waiting.file->abort();
}

void SharedSync::add(std::unique_ptr<ReplacingFile> file, Outcome outcome) {
    std::vector<Waiting> group;
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(file), std::move(outcome)});
        if (waiting_.size() < together_) return;
        group.swap(waiting_);
    }
    commitAll(group);
}

void SharedSync::flush() {
    std::vector<Waiting> group;
    {
        const std::lock_guard lock(mutex_);
        group.swap(waiting_);
    }
    commitAll(group);
}

void SharedSync::commitAll(std::vector<Waiting>& group) noexcept {
    // One sync for each file system in the group, through its first file,
    // made before any of its files is put in place.
    std::vector<std::pair<unsigned long long, bool>> synced;  // device, whether its sync held
    const auto syncHeld = [&](const ReplacingFile& file) {
        for (const auto& [device, held] : synced)
            if (device == file.device()) return held;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        const bool held = ::syncfs(file.descriptor()) == 0;
#else
        const bool held = false;  // each file is then synced on its own
#endif
        synced.emplace_back(file.device(), held);
        return held;
    };
    for (auto& waiting : group) {
        std::exception_ptr failure;
        try {
            if (syncHeld(*waiting.file))
                waiting.file->commitSynced();
            else
                waiting.file->commit();
        } catch (...) {
            failure = std::current_exception();
        }
        waiting.file.reset();
        try {
            waiting.outcome(failure);
        } catch (...) {  // an outcome reports; it has nothing to undo
        }
    }
    group.clear();
}

}  // namespace quintarel
