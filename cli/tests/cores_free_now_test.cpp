#include "cores_free_now.h"

#include <gtest/gtest.h>

namespace quintarel::cli {
namespace {

TEST(CoresFreeNow, NeverMoreThanTheMachineHasAndOnWindowsEveryCore) {
    for (const unsigned cores : {1u, 2u, 8u, 64u}) {
        const auto free = coresFreeNow(cores);
        if (!free) continue;  // Linux: the run queue just filled every core
        EXPECT_GE(*free, 1u) << cores;
        EXPECT_LE(*free, cores) << cores;
#if defined(_WIN32)
        // No run queue to read: a large picture takes every core it is allowed.
        EXPECT_EQ(*free, cores);
#endif
    }
}

}  // namespace
}  // namespace quintarel::cli
