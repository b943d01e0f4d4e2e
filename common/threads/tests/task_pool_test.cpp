/*
 * Tests that runTasks runs every task once on a worker number below the clamped thread count, that
 * its workers really run in parallel, that it hands out tasks in index order, and that its first
 * exception stops the pool and reaches the caller.
 */
#include "task_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace quintarel {
namespace {

TEST(TaskPool, RunsEveryTaskOnceOnWorkersNumberedWithinTheThreads) {
    const struct {
        std::size_t tasks;
        unsigned threads;
    } cases[] = {{0, 4}, {1, 4}, {5, 1}, {5, 0}, {3, 8}, {200, 3}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> runs(c.tasks);
        std::atomic<unsigned> highestWorker{0};
        runTasks(c.tasks, c.threads, [&](std::size_t task, unsigned worker) {
            ++runs[task];
            unsigned seen = highestWorker.load();
            // Raises highestWorker to this worker's number with a compare-and-swap loop, since
            // several workers may update it at once.
            while (seen < worker && !highestWorker.compare_exchange_weak(seen, worker)) {
            }
        });
        for (std::size_t t = 0; t < c.tasks; ++t) EXPECT_EQ(runs[t].load(), 1) << t;
        const auto workers =
            std::clamp<std::size_t>(c.threads, 1, std::max<std::size_t>(c.tasks, 1));
        EXPECT_LT(highestWorker.load(), workers) << c.tasks << " tasks on " << c.threads;
    }
}

// Two tasks that wait for each other finish only when they run side by side.
TEST(TaskPool, RunsTasksSideBySide) {
    std::mutex mutex;
    std::condition_variable met;
    int arrived = 0;
    runTasks(2, 2, [&](std::size_t, unsigned) {
        std::unique_lock lock(mutex);
        ++arrived;
        met.notify_all();
        // Each task blocks until both have arrived, so with a single worker the test would hang
        // rather than fail.
        met.wait(lock, [&] { return arrived == 2; });
    });
    EXPECT_EQ(arrived, 2);
}

// A task may wait for the one before it to end (output in order): the
// tasks are taken in order, so the task waited for has always been started.
TEST(TaskPool, ATaskMayWaitForTheOneBeforeIt) {
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t ended = 0;
    std::vector<std::size_t> order;
    runTasks(300, 4, [&](std::size_t task, unsigned) {
        std::unique_lock lock(mutex);
        // Waits until every earlier task has ended. With four workers this finishes only because
        // task n is never taken before tasks 0 to n-1 have started.
        turn.wait(lock, [&] { return ended == task; });
        order.push_back(task);
        ++ended;
        turn.notify_all();
    });
    ASSERT_EQ(order.size(), 300u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(TaskPool, TheFirstFailureStopsTheTakingAndIsThrownOn) {
    std::vector<std::size_t> ran;
    EXPECT_THROW(
        {
            try {
                runTasks(10, 1, [&](std::size_t task, unsigned) {
                    ran.push_back(task);
                    if (task == 3) throw std::runtime_error("task 3");
                });
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "task 3");
                throw;
            }
        },
        std::runtime_error);
    // One worker runs the tasks in order, so tasks 4 to 9 are never taken after task 3 throws.
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1, 2, 3}));

    // A helper thread's failure is thrown on the calling thread.
    std::mutex mutex;
    std::condition_variable met;
    int arrived = 0;
    EXPECT_THROW(runTasks(2, 2,
                          [&](std::size_t, unsigned worker) {
                              std::unique_lock lock(mutex);
                              ++arrived;
                              met.notify_all();
                              met.wait(lock, [&] { return arrived == 2; });
                              // Both workers meet first, so the helper throws while the caller is
                              // still inside its own task.
                              if (worker != 0) throw std::runtime_error("helper");
                          }),
                 std::runtime_error);
}

}  // namespace
}  // namespace quintarel
