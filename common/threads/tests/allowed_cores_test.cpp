/*
 * Tests the pieces that turn cgroup files into a core count: reading cpu.max and the older quota
 * and period pair, finding the paths in a cgroup listing, walking a path up to the root, and
 * taking the smallest limit with a floor of one.
 */
#include "allowed_cores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quintarel {
namespace {

TEST(CoresOfCpuMax, ReadsTheQuotaOverThePeriodRoundedUp) {
    const struct {
        const char* text;
        std::optional<unsigned> cores;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2u},
        {"150000 100000", 2u},  // one and a half cores: two threads
        {"50000 100000\n", 1u},         {"1000 100000\n", 1u},
        {"800000 100000\n", 8u},        {"", std::nullopt},
        {"max", std::nullopt},          {"200000\n", std::nullopt},
        {"abc 100000", std::nullopt},   {"200000 0", std::nullopt},
        {"-1 100000", std::nullopt},    {"200000 100000 7", std::nullopt},
    };
    // Quota over period is rounded up, so 150000/100000 is 1.5 and gives 2, and 1000/100000 still
    // gives 1. A "max" quota, a missing or zero period, a negative quota or a third field gives
    // nothing.
    for (const auto& c : cases) EXPECT_EQ(coresOfCpuMax(c.text), c.cores) << c.text;
}

TEST(CoresOfCfsQuota, TakesMinusOneForNone) {
    const struct {
        const char* quota;
        const char* period;
        std::optional<unsigned> cores;
    } cases[] = {
        {"-1\n", "100000\n", std::nullopt}, {"300000\n", "100000\n", 3u},
        {"250000\n", "100000\n", 3u},       {"20000\n", "100000\n", 1u},
        {"300000\n", "\n", std::nullopt},   {"x\n", "100000\n", std::nullopt},
    };
    // A quota of -1 means no limit, 250000 over 100000 rounds up to 3, and an empty period gives
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(coresOfCfsQuota(c.quota, c.period), c.cores) << c.quota << " / " << c.period;
}

TEST(CgroupPathsOf, FindsTheUnifiedLineAndTheCpuController) {
    const struct {
        const char* text;
        std::optional<std::string> unified;
        std::optional<std::string> cpu;
    } cases[] = {
        {"0::/user.slice/user-1000.slice/session-3.scope\n",
         "/user.slice/user-1000.slice/session-3.scope", std::nullopt},
        {"12:memory:/docker/ab\n4:cpu,cpuacct:/docker/ab\n0::/\n", "/", "/docker/ab"},
        {"2:cpuacct:/\n1:cpu:/x\n", std::nullopt, "/x"},
        {"3:cpuset:/a\n", std::nullopt, std::nullopt},  // cpuset is not cpu
        {"0::/a:b\n", "/a:b", std::nullopt},            // a colon in the path
        {"", std::nullopt, std::nullopt},
        {"garbage\n0::\n", std::nullopt, std::nullopt},
    };
    // The "0::" line gives the unified path, and a controller list containing exactly cpu gives
    // the cpu path. A bare "0::" with no path gives nothing.
    for (const auto& c : cases) {
        const CgroupPaths paths = cgroupPathsOf(c.text);
        EXPECT_EQ(paths.unified, c.unified) << c.text;
        EXPECT_EQ(paths.cpu, c.cpu) << c.text;
    }
}

TEST(CgroupAncestry, GoesUpToTheRoot) {
    using Folders = std::vector<std::string>;
    EXPECT_EQ(cgroupAncestry("/"), Folders{"/"});
    EXPECT_EQ(cgroupAncestry("/a"), (Folders{"/a", "/"}));
    // A trailing slash is dropped before walking up.
    EXPECT_EQ(cgroupAncestry("/a/b/"), (Folders{"/a/b", "/a", "/"}));
}

TEST(AllowedCoresFrom, TakesTheSmallestLimitAndAtLeastOne) {
    EXPECT_EQ(allowedCoresFrom(8, {}), 8u);
    EXPECT_EQ(allowedCoresFrom(8, {std::nullopt, 3u, std::nullopt}), 3u);
    EXPECT_EQ(allowedCoresFrom(2, {6u}), 2u);
    EXPECT_EQ(allowedCoresFrom(8, {4u, 2u}), 2u);
    // Unknown limits are skipped, and a zero processor count or zero limit still gives one core.
    EXPECT_EQ(allowedCoresFrom(0, {}), 1u);
    EXPECT_EQ(allowedCoresFrom(4, {0u}), 1u);
}

TEST(AllowedCores, IsAtLeastOne) { EXPECT_GE(allowedCores(), 1u); }

}  // namespace
}  // namespace quintarel
