/*
 * Spreads the tasks over worker threads that each take the next index from one shared atomic
 * counter, with the caller working as worker 0. The first exception stops further taking and is
 * thrown again once all helpers have joined.
 */
#include "task_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quintarel {

void runTasks(std::size_t tasks, unsigned threads,
              const std::function<void(std::size_t task, unsigned worker)>& run) {
    if (tasks == 0) return;
    // Clamps to [1, tasks]: 0 threads with 5 tasks gives one worker, and 8 threads with 3 tasks
    // gives three.
    const auto workers = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, tasks));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::exception_ptr error;
    const auto work = [&](unsigned worker) {
        try {
            while (!failed.load(std::memory_order_relaxed)) {
                const std::size_t task = next.fetch_add(1);
                if (task >= tasks) return;
                run(task, worker);
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            // Only the first error is kept; later ones still stop the taking but are dropped.
            if (!error) error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    try {
        for (unsigned w = 1; w < workers; ++w) helpers.emplace_back(work, w);
    } catch (const std::system_error&) {
        // Fewer threads take the same tasks.
    }
    work(0);
    for (std::thread& helper : helpers) helper.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace quintarel
