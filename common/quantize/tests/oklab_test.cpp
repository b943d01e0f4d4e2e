/*
 * Tests the Oklab conversion and the helpers built on it. Conversion is checked against published
 * reference values, with a round trip through every seventh grid place. Other tests cover how grid
 * places pack the channels, NearestLab against a search of every colour including a repeated
 * entry, and bayerThreshold's 64 levels and 8×8 tiling.
 */
#include "oklab.h"

#include <gtest/gtest.h>

#include <set>

#include "colour_mapping.h"
#include "colour_points.h"
#include "fixtures.h"
#include "nearest_lab.h"

namespace quintarel::quantize {
namespace {

using testing::rgb;

TEST(Oklab, KnownColoursAndTheWayBack) {
    struct Case {
        PixelColour colour;
        Lab lab;
    };
    // Oklab's published values for sRGB white, black and the primaries.
    const Case cases[] = {{rgb(0xFFFFFF), {1.0F, 0.0F, 0.0F}},
                          {rgb(0x000000), {0.0F, 0.0F, 0.0F}},
                          {rgb(0xFF0000), {0.627955F, 0.224863F, 0.125846F}},
                          {rgb(0x00FF00), {0.866440F, -0.233888F, 0.179498F}},
                          {rgb(0x0000FF), {0.452014F, -0.032457F, -0.311528F}}};
    for (const auto& c : cases) {
        const Lab lab = labOf(c.colour);
        EXPECT_NEAR(lab.L, c.lab.L, 1e-4) << c.colour;
        EXPECT_NEAR(lab.a, c.lab.a, 1e-4) << c.colour;
        EXPECT_NEAR(lab.b, c.lab.b, 1e-4) << c.colour;
    }
    // A grid colour converted to Lab and back must return exactly, despite float rounding.
    // Stepping by 7 reaches places in all three channels.
    for (std::uint32_t place = 0; place < GridPlaces; place += 7)
        EXPECT_EQ(colourOfLab(labOf(gridColour(place))), gridColour(place)) << place;
}

TEST(Oklab, GridPlacesAreTheColourWordsChannels) {
    // The 32768 reduction keeps each channel's top 5 bits: 0xF8 of them.
    EXPECT_EQ(gridColour(gridPlace(rgb(0xFF8107))), rgb(0xF88000));
    EXPECT_EQ(gridPlace(rgb(0xFF0000)), 0x1Fu);  // red in the low bits, as in a colour word
    EXPECT_EQ(gridPlace(rgb(0x0000F8)), 0x1Fu << 10);
}

TEST(NearestLab, AgreesWithASearchOfEveryColour) {
    // The first 40 words become the palette and the remaining 360 serve as targets.
    const auto words = testing::randomWords(400, 7);
    std::vector<Lab> palette;
    for (std::size_t i = 0; i < 40; ++i)
        palette.push_back(labOf(static_cast<PixelColour>(words[i] & 0xFFFFFF)));
    palette.push_back(palette[3]);  // a repeat: the lower index wins
    const NearestLab nearest(palette);
    for (std::size_t i = 40; i < words.size(); ++i) {
        const Lab target = labOf(static_cast<PixelColour>(words[i] & 0xFFFFFF));
        std::size_t best = 0;
        for (std::size_t j = 1; j < palette.size(); ++j)
            if (squaredDistance(palette[j], target) < squaredDistance(palette[best], target))
                best = j;
        EXPECT_EQ(nearest.nearest(target), best);
    }
    // The target equals entries 3 and 40 at distance zero, and the lower index must win.
    EXPECT_EQ(nearest.nearest(palette[3]), 3u);
}

TEST(BayerThreshold, EachOfTheSixtyFourLevelsOnceInEveryEightByEight) {
    std::set<float> levels;
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x) {
            levels.insert(bayerThreshold(x, y));
            // The offsets of 8 in x and 16 in y show the pattern repeats every 8 pixels along both
            // axes.
            EXPECT_EQ(bayerThreshold(x + 8, y + 16), bayerThreshold(x, y));
        }
    EXPECT_EQ(levels.size(), 64u);
    // The levels are (k + 0.5)/64 − 0.5: k = 0 gives −63/128 and k = 63 gives 63/128.
    EXPECT_FLOAT_EQ(*levels.begin(), -63.0F / 128);
    EXPECT_FLOAT_EQ(*levels.rbegin(), 63.0F / 128);
    // The usual matrix's first row: 0 32 8 40 2 34 10 42.
    EXPECT_FLOAT_EQ(bayerThreshold(1, 0), (32 + 0.5F) / 64 - 0.5F);
    EXPECT_FLOAT_EQ(bayerThreshold(2, 0), (8 + 0.5F) / 64 - 0.5F);
    // 48 is the first entry of the matrix's second row.
    EXPECT_FLOAT_EQ(bayerThreshold(0, 1), (48 + 0.5F) / 64 - 0.5F);
}

}  // namespace
}  // namespace quintarel::quantize
