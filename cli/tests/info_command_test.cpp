// quintarel info: the census after each reduction.

#include <gtest/gtest.h>

#include "command_test.h"
#include "fixtures.h"
#include "png_builder.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

TEST_F(IndexedCommandTest, InfoShowsTheCensusAfterEachReduction) {
    // Eight distinct greys. Keeping 5 bits per channel merges 00 with 07, 08 with 0F, and FE with
    // FF, which leaves 5 colours. Keeping 4 bits gives 00, 10, 40 and F0, which is 4. Keeping 3
    // bits gives 00, 40 and E0, which is 3, and keeping 2 bits gives 00, 40 and C0, also 3.
    const auto path = picture(
        "grey.bmp", bitmapFromRows({{rgb(0x000000), rgb(0x0F0F0F), rgb(0x101010), rgb(0xFFFFFF)},
                                    {rgb(0x070707), rgb(0x080808), rgb(0x404040), rgb(0xFEFEFE)}}));
    const auto outcome = runWords({"info", path}, messages::Language::English);
    EXPECT_EQ(outcome.status, 0);
    // With 5 colours after --reduce 32768, every colour count fits them, so each error is zero.
    EXPECT_EQ(outcome.out, path +
                               ": bitmap 4 x 2\n"
                               "  alpha: none (every pixel opaque)\n"
                               "  colours after --reduce:\n"
                               "    none      8\n"
                               "    32768     5\n"
                               "    4096      4\n"
                               "    512       3\n"
                               "    64        3\n"
                               "  Oklab error of --colours (after --reduce 32768; mean, 95th "
                               "percentile):\n"
                               "    16        0.0000  0.0000\n"
                               "    64        0.0000  0.0000\n"
                               "    256       0.0000  0.0000\n");
    // The report follows the locale's language, as the messages do.
    const auto japanese = runWords({"info", path}, messages::Language::Japanese);
    // Only the header and the title of the counts are compared, as far as the first count line.
    EXPECT_EQ(japanese.out.substr(0, japanese.out.find("    none")),
              path +
                  ": ビットマップ 4 x 2\n  アルファ: なし (すべてのピクセルが不透明)\n  --reduce "
                  "のあとの色数:\n");
}

TEST_F(IndexedCommandTest, InfoNamesThePngAndCountsItsAlpha) {
    // Alpha 0, 1, 127, 128, 254, 255, 255, 255.
    const std::uint16_t alphas[] = {0, 1, 127, 128, 254, 255, 255, 255};
    std::vector<std::uint16_t> samples;
    // Each pixel has the same colour and differs from the others only in its alpha.
    for (const std::uint16_t alpha : alphas) samples.insert(samples.end(), {10, 20, 30, alpha});
    const auto path = dir.file("soft.png");
    writeFile(path, pngFile(pngPicture(6, 8, false, 8, 1, samples)));
    const auto lines = [&](const std::vector<std::string>& words) {
        const auto out = runWords(words, messages::Language::English).out;
        // Only the lines before the colour counts are kept.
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

TEST_F(IndexedCommandTest, InfoShowsTheOklabErrorEachColourCountWouldGive) {
    // 4096 colours on the grid: less error with more colours, none lost at 256 of
    // a picture of 200.
    const auto many = picture("many.bmp", noiseBitmap(64, 64, 4096));
    const auto few = picture("few.bmp", noiseBitmap(16, 16, 200));
    const auto lines = [](const std::string& out) {
        std::vector<std::string> errors;
        const auto from = out.find("percentile):\n");
        // Starts at the first line after the title line, then takes the three lines of error.
        std::size_t at = out.find('\n', from) + 1;
        for (int i = 0; i < 3; ++i) {
            const auto end = out.find('\n', at);
            errors.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return errors;
    };
    const auto manyLines = lines(runWords({"info", many}, messages::Language::English).out);
    ASSERT_EQ(manyLines.size(), 3u);
    // Each line is 4 spaces, a 2-character count and 8 spaces, so the mean starts at column 14 and
    // is 6 characters long.
    const auto mean = [](const std::string& line) { return std::stod(line.substr(14, 6)); };
    EXPECT_GT(mean(manyLines[0]), mean(manyLines[1]));
    EXPECT_GT(mean(manyLines[1]), mean(manyLines[2]));
    EXPECT_GT(mean(manyLines[2]), 0);
    const auto fewLines = lines(runWords({"info", few}, messages::Language::English).out);
    EXPECT_GT(mean(fewLines[1]), 0);
    // 200 colours fit within 256, so nothing is merged and both figures are zero.
    EXPECT_EQ(fewLines[2], "    256       0.0000  0.0000");
}

}  // namespace
}  // namespace quintarel::cli
