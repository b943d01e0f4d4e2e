#include "shared_sync.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "messages.h"
#include "platform_error.h"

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
    // One sync for each file system in the group, through one of its files.
    std::vector<std::pair<unsigned long long, bool>> synced;  // device, whether its sync held
    for (const auto& waiting : group) {
        const unsigned long long device = waiting.file->device();
        if (std::any_of(synced.begin(), synced.end(),
                        [&](const auto& entry) { return entry.first == device; }))
            continue;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        const bool held = ::syncfs(waiting.file->descriptor()) == 0;
#else
        const bool held = false;  // each file is then synced on its own
#endif
        synced.emplace_back(device, held);
    }
    for (auto& waiting : group) {
        std::unique_ptr<ReplacingFile>& file = waiting.file;
        const unsigned long long device = file->device();
        const auto entry = std::find_if(synced.begin(), synced.end(),
                                        [&](const auto& e) { return e.first == device; });
        std::exception_ptr failure;
        try {
            if (entry->second)
                file->commitSynced();
            else
                file->commit();
        } catch (...) {
            failure = std::current_exception();
        }
        file.reset();
        try {
            waiting.outcome(failure);
        } catch (...) {  // an outcome reports; it has nothing to undo
        }
    }
    group.clear();
}

}  // namespace quintarel
