// quintarel info: the census after each reduction.

#include <gtest/gtest.h>

#include "command_test.h"
#include "fixtures.h"
#include "png_builder.h"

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
                               "  alpha: none (every pixel opaque)\n"
                               "  colours after --reduce:\n"
                               "    none      8\n"
                               "    32768     5\n"
                               "    4096      4\n"
                               "    512       3\n"
                               "    64        3\n");
    // The report follows the locale's language, as the messages do.
    const auto japanese = runWords({"info", path}, messages::Language::Japanese);
    EXPECT_EQ(japanese.out.substr(0, japanese.out.find("    none")),
              path +
                  ": ビットマップ 4 x 2\n  アルファ: なし (すべてのピクセルが不透明)\n  --reduce "
                  "のあとの色数:\n");
}

TEST_F(IndexedCommandTest, InfoNamesThePngAndCountsItsAlpha) {
    // Alpha 0, 1, 127, 128, 254, 255, 255, 255.
    const std::uint16_t alphas[] = {0, 1, 127, 128, 254, 255, 255, 255};
    std::vector<std::uint16_t> samples;
    for (const std::uint16_t alpha : alphas) samples.insert(samples.end(), {10, 20, 30, alpha});
    const auto path = dir.file("soft.png");
    writeFile(path, pngFile(pngPicture(6, 8, false, 8, 1, samples)));
    const auto lines = [&](const std::vector<std::string>& words) {
        const auto out = runWords(words, messages::Language::English).out;
        return out.substr(0, out.find("  colours"));
    };
    EXPECT_EQ(lines({"info", path}),
              path +
                  ": PNG picture 8 x 1\n  alpha: 1 pixels under the cut (alpha under 1), 4 "
                  "semi-transparent (1 to 254)\n");
    EXPECT_EQ(lines({"info", "--alpha-cut", "128", path}),
              path +
                  ": PNG picture 8 x 1\n  alpha: 3 pixels under the cut (alpha under 128), 2 "
                  "semi-transparent (128 to 254)\n");
}

}  // namespace
}  // namespace quintarel::cli
