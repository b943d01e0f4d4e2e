/*
 * Tests for choosePalette, run on the colour counts of small fixture pictures. pointsOf feeds a
 * picture's width × height raw pixels into a ColourPoints, and choosePalette chooses from those
 * counts. The checks cover four things: colours land on the 5-bit grid, the count stays within the
 * limit, repeated runs give the same result in the same order, and fixed colours use up room
 * without being returned.
 */
#include "palette_choice.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures.h"
#include "oklab.h"

namespace quintarel::quantize {
namespace {

using testing::rgb;

// Feeds every pixel, row after row, into the counts; the size is computed in size_t before
// multiplying.
ColourPoints pointsOf(const WorkingPicture& picture) {
    ColourPoints points;
    points.add(picture.pixelData(), static_cast<std::size_t>(picture.width()) *
                                        static_cast<std::size_t>(picture.height()));
    return points;
}

// A colour is on the grid when the low three bits of each of its three bytes are zero, so only
// each channel's top five bits remain.
bool onGrid(PixelColour c) { return (static_cast<std::uint32_t>(c) & 0x070707u) == 0; }

TEST(ChoosePalette, OneColourIsTheMeanOnTheGrid) {
    // Two greys, three pixels of the darker: the mean lies nearer to it.
    const auto picture =
        testing::bitmapFromRows({{rgb(0x404040), rgb(0x404040)}, {rgb(0x404040), rgb(0x808080)}});
    // A plain RGB average of three 0x40 and one 0x80 would be (3×64 + 128) / 4 = 80 = 0x50. The
    // bounds below allow slack on either side of that value.
    const auto chosen = choosePalette(pointsOf(picture), 1);
    ASSERT_EQ(chosen.size(), 1u);
    const auto grey = static_cast<std::uint32_t>(chosen[0]);
    EXPECT_TRUE(onGrid(chosen[0]));
    // Only the two low bytes are compared to check that the result is grey.
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_GT(grey & 0xFF, 0x40u);
    EXPECT_LT(grey & 0xFF, 0x60u);
}

TEST(ChoosePalette, AtMostNColoursOnTheGridEveryTimeTheSame) {
    const auto picture = testing::noiseBitmap(64, 64);
    const ColourPoints points = pointsOf(picture);
    for (const int n : {1, 2, 16, 64, 256}) {
        const auto chosen = choosePalette(points, n);
        EXPECT_LE(chosen.size(), static_cast<std::size_t>(n));
        // At least nine tenths of n must be used. With integer division n = 16 needs 14 and n =
        // 256 needs 230, while n = 1 needs 0.
        EXPECT_GE(chosen.size(), static_cast<std::size_t>(n) * 9 / 10) << n;
        EXPECT_EQ(std::set<PixelColour>(chosen.begin(), chosen.end()).size(), chosen.size());
        for (const PixelColour c : chosen) EXPECT_TRUE(onGrid(c)) << c;
        // A second run on the same counts must give the same colours in the same order.
        EXPECT_EQ(choosePalette(points, n), chosen);
        for (std::size_t i = 1; i < chosen.size(); ++i)
            EXPECT_LE(labOf(chosen[i - 1]).L, labOf(chosen[i]).L);  // darkest first
    }
}

TEST(ChoosePalette, FixedColoursAreNeverChosenAgainAndTakeTheirRoom) {
    // Black and white pixels, and a few reds: with black and white fixed,
    // one colour more is left for the reds.
    const auto picture =
        testing::bitmapFromRows({{rgb(0x000000), rgb(0xFFFFFF), rgb(0xF80000), rgb(0xE00000)},
                                 {rgb(0x000000), rgb(0xFFFFFF), rgb(0xF00000), rgb(0xF80000)}});
    const std::vector<PixelColour> fixed{rgb(0x000000), rgb(0xF8F8F8)};
    // There are three places and two of them are fixed, so one is left. Only the new colour is
    // returned; the white pixels fall to the fixed 0xF8F8F8.
    const auto chosen = choosePalette(pointsOf(picture), 3, fixed);
    ASSERT_EQ(chosen.size(), 1u);
    // Only the low byte of the raw value may be set, and the comment calls that a red.
    EXPECT_EQ(static_cast<std::uint32_t>(chosen[0]) & 0xFFFF00u, 0u);  // a red
    EXPECT_TRUE(choosePalette(pointsOf(picture), 2, fixed).empty());
    EXPECT_TRUE(choosePalette(pointsOf(picture), 1, fixed).empty());
}

TEST(ChoosePalette, ClearPixelsAreNotCounted) {
    const auto picture = testing::bitmapFromRows({{ClearPixel, ClearPixel, rgb(0x102030)}});
    // 0x102030 already has zero low bits in every channel, so it comes back exactly. With one
    // colour counted, asking for 4 still gives one.
    EXPECT_EQ(choosePalette(pointsOf(picture), 4), std::vector<PixelColour>{rgb(0x102030)});
    const auto clear = testing::bitmapFromRows({{ClearPixel}});
    EXPECT_TRUE(choosePalette(pointsOf(clear), 4).empty());
}

}  // namespace
}  // namespace quintarel::quantize
