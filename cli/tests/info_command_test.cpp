// quintarel info: the census after each reduction.

#include <gtest/gtest.h>

#include "command_test.h"
#include "fixtures.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

TEST_F(IndexedCommandTest, InfoShowsTheCensusAfterEachReduction) {
    const auto path = picture(
        "grey.bmp", bitmapFromRows({{rgb(0x000000), rgb(0x0F0F0F), rgb(0x101010), rgb(0xFFFFFF)},
                                    {rgb(0x070707), rgb(0x080808), rgb(0x404040), rgb(0xFEFEFE)}}));
    const auto outcome = runWords({"info", path}, messages::Language::English);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, path +
                               ": bitmap 4 x 2\n"
                               "  colours after --reduce:\n"
                               "    none      8\n"
                               "    32768     5\n"
                               "    4096      4\n"
                               "    512       3\n"
                               "    64        3\n");
    // The report follows the locale's language, as the messages do.
    const auto japanese = runWords({"info", path}, messages::Language::Japanese);
    EXPECT_EQ(japanese.out.substr(0, japanese.out.find("    none")),
              path + ": ビットマップ 4 x 2\n  --reduce のあとの色数:\n");
}

}  // namespace
}  // namespace quintarel::cli
