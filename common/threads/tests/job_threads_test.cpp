/*
 * Checks how many threads a job gets from its cores, its task count, a ceiling and a number of
 * threads per core.
 */
#include "job_threads.h"

#include <gtest/gtest.h>

#include "allowed_cores.h"

namespace quintarel {
namespace {

TEST(JobThreads, NoMoreThanTheTasksTheMostOrTheCoresAllow) {
    const struct {
        unsigned cores;
        std::size_t tasks;
        unsigned most;
        unsigned perCore;
        unsigned threads;
    } cases[] = {
        {2, 1000, 2, 1, 2}, {2, 1000, 4, 1, 2},     {8, 1000, 4, 1, 4}, {8, 3, 4, 1, 3},
        {1, 1000, 4, 1, 1}, {2, 10000, 1000, 4, 8}, {2, 5, 1000, 4, 5}, {4, 0, 4, 1, 1},
        {0, 10, 4, 1, 1},   {4, 10, 0, 1, 1},       {4, 10, 8, 0, 4},
    };
    // For example, 2 cores at 4 per core give 8, capped by neither 10000 tasks nor 1000. Zero
    // tasks, cores or ceiling still give one thread.
    for (const auto& c : cases)
        EXPECT_EQ(jobThreadsOn(c.cores, c.tasks, c.most, c.perCore), c.threads)
            << c.cores << " cores, " << c.tasks << " tasks, most " << c.most << ", " << c.perCore
            << " a core";
}

TEST(JobThreads, StartsFromTheCoresTheProcessMayUse) {
    EXPECT_EQ(jobThreads(1000), allowedCores());
    EXPECT_EQ(jobThreads(1000, 1000, 3), allowedCores() * 3);
}

}  // namespace
}  // namespace quintarel
