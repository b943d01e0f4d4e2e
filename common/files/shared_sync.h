#pragma once
// Files that replace others, made durable together: each waits, still
// unnamed, until enough are waiting (or flush); then one sync of each file
// system they are on makes all of them durable before each replaces its
// target, in the order they came. A batch of thousands of small files then
// waits for the disk a few times, not once a file. As with a sync of each
// file, a crash never leaves a target lost or partial: the target is either
// the old file or the new one whole.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "file_writer.h"

namespace quintarel {

class SharedSync {
  public:
    // Told once how a file ended: no failure when it replaced its target, else
    // what its commit threw (the target then stays as it was). Called on the
    // thread that commits the group, outside any lock of this class.
    using Outcome = std::function<void(std::exception_ptr failure)>;

    static constexpr std::size_t DefaultTogether = 64;  // descriptors held at most
    explicit SharedSync(std::size_t together = DefaultTogether);
    // Files still waiting are given up: their targets stay as they were.
    ~SharedSync();
    SharedSync(const SharedSync&) = delete;
    SharedSync& operator=(const SharedSync&) = delete;

    // Takes a complete file that replacesAFile(). Safe from several threads;
    // the call that fills a group commits it.
    void add(std::unique_ptr<ReplacingFile> file, Outcome outcome);
    // Commits every file waiting.
    void flush();

  private:
    struct Waiting {
        std::unique_ptr<ReplacingFile> file;
        Outcome outcome;
    };
    static void commitAll(std::vector<Waiting>& group) noexcept;

    std::size_t together_;
    std::mutex mutex_;
    std::vector<Waiting> waiting_;
};

}  // namespace quintarel
