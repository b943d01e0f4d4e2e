/*
 * Picks a job's thread count as the smallest of tasks, most, and cores times perCore, never below
 * 1.
 */
#include "job_threads.h"

#include <algorithm>

#include "allowed_cores.h"

namespace quintarel {

unsigned jobThreads(std::size_t tasks, unsigned most, unsigned perCore) {
    return jobThreadsOn(allowedCores(), tasks, most, perCore);
}

unsigned jobThreadsOn(unsigned cores, std::size_t tasks, unsigned most, unsigned perCore) {
    const std::size_t onCores = std::size_t{std::max(cores, 1u)} * std::max(perCore, 1u);
    // With cores 4, perCore 2, tasks 10 and most 6: min(10, 6, 8) gives 6.
    const std::size_t threads = std::min({tasks, std::size_t{most}, onCores});
    return static_cast<unsigned>(std::max<std::size_t>(threads, 1));
}

}  // namespace quintarel
