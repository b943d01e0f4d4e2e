#include "in_order_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

namespace quintarel::cli {
namespace {

// Lines known last to first, from threads of their own, go out first to last.
TEST(InOrderLines, WritesInTheItemsOrderWhateverOrderTheyComeIn) {
    std::ostringstream err;
    InOrderLines lines(4, err);
    for (std::size_t i = 4; i-- > 0;)
        std::thread([&lines, i] {
            lines.set(i, i == 2 ? "" : "line " + std::to_string(i) + "\n");
        }).join();
    EXPECT_TRUE(lines.finish());
    EXPECT_EQ(err.str(), "line 0\nline 1\nline 3\n");
}

TEST(InOrderLines, SaysWhetherAnyItemHadALine) {
    std::ostringstream err;
    InOrderLines lines(2, err);
    lines.set(1, "");
    lines.set(0, "");
    EXPECT_FALSE(lines.finish());
    EXPECT_EQ(err.str(), "");

    InOrderLines none(0, err);
    EXPECT_FALSE(none.finish());
}

// Left on an exception's way, it writes what is known in order and stops
// without waiting for the rest.
TEST(InOrderLines, LeftUnfinishedStopsWithoutTheMissingLines) {
    std::ostringstream err;
    {
        InOrderLines lines(3, err);
        lines.set(2, "two\n");
    }
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quintarel::cli
