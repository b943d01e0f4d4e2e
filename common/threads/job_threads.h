#pragma once
// The one rule for how many threads a job runs on.

#include <cstddef>
#include <limits>

namespace quintarel {

// A job of `tasks` tasks that can run side by side runs on no more threads
// than it has tasks, than `most`, and than `perCore` threads on each core
// the process may use (allowedCores()); at least 1. A job whose threads wait
// for the disk more than they compute takes a few per core.
unsigned jobThreads(std::size_t tasks, unsigned most = std::numeric_limits<unsigned>::max(),
                    unsigned perCore = 1);

// The same rule over a given number of cores, for the tests.
unsigned jobThreadsOn(unsigned cores, std::size_t tasks, unsigned most, unsigned perCore);

}  // namespace quintarel
