/*
 * Checks that censusAtEveryLevel gives, for each entry of CensusLevels, the same colour count,
 * outcome and overflow position as a fresh census of a copy reduced by that entry's reduction. The
 * reference helper computes that expected answer on its own, so each level is held to the plain
 * reduce-then-count path. The cases mix pictures that overflow and ones that fit, scan sizes
 * smaller and larger than the bitmap, a one-column bitmap and a single colour. An icon must make
 * the call throw PlatformError.
 */
#include "census_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_throw_message.h"
#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// What the census gives after reducing a copy: the answer every level must match.
LevelCensus reference(const WorkingPicture& original, const PictureSize& size,
                      std::optional<Reduction> reduction) {
    // The copy keeps the caller's picture unreduced, since every level starts from the same
    // original.
    WorkingPicture picture = original;
    // An empty optional means that level counts the picture as it is.
    if (reduction) reduceColours(picture, size, *reduction);
    // Fresh tables, because a census leaves older colours in the slots above its count and must
    // not meet any here.
    ColourTables tables;
    LevelCensus out;
    out.result = takeCensus(picture, size, tables);
    // After an overflow this count is 257, one past the slots that fit.
    out.count = tables.ColourCount;
    return out;
}

// 300 colours that the reductions merge step by step: x steps of 1, 2, 4 ...
WorkingPicture gradient(std::int32_t width, std::int32_t height) {
    std::vector<PixelColour> colours;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            colours.push_back(channels(static_cast<std::uint32_t>(x * 7 % 256),
                                       static_cast<std::uint32_t>(y * 13 % 256),
                                       static_cast<std::uint32_t>((x ^ y) & 0xFF)));
    return bitmapOf(width, height, colours);
}

TEST(CensusLevels, EveryLevelMatchesTheCensusOfAReducedCopy) {
    struct Case {
        std::string name;
        WorkingPicture picture;
        PictureSize size;
    };
    const WorkingPicture noise = noiseBitmap(61, 47);
    const WorkingPicture few = noiseBitmap(40, 30, 200);
    const WorkingPicture ramp = gradient(90, 70);
    // Laid in one row of 257, these distinct colours put the first colour beyond 256 at the very
    // last pixel, the latest place an overflow can be met.
    const std::vector<PixelColour> justOver = distinctColours(257);
    const Case cases[] = {
        {"noise: the finer levels overflow at different pixels", noise, takeSize(noise)},
        {"200 colours: no level overflows", few, takeSize(few)},
        {"gradient", ramp, takeSize(ramp)},
        {"the 257th colour is the last pixel", bitmapOf(257, 1, justOver), {257, 1}},
        {"one column: slot 1 reads outside", noiseBitmap(1, 400), {1, 400}},
        {"scan smaller than the picture", noise, {30, 20}},
        {"scan larger than the picture", few, {45, 33}},
        {"one colour", filledBitmap(5, 5, Red), {5, 5}},
    };
    for (const Case& c : cases) {
        const auto levels = censusAtEveryLevel(c.picture, c.size);
        // All four fields are compared, so a level that overflows must stop at the same column and
        // row as the reference, not only with the same count.
        for (std::size_t level = 0; level < CensusLevels.size(); ++level) {
            SCOPED_TRACE(c.name + ", level " + std::to_string(level));
            const LevelCensus expected = reference(c.picture, c.size, CensusLevels[level]);
            EXPECT_EQ(levels[level].count, expected.count);
            EXPECT_EQ(levels[level].result.outcome, expected.result.outcome);
            EXPECT_EQ(levels[level].result.column, expected.result.column);
            EXPECT_EQ(levels[level].result.row, expected.result.row);
        }
    }
}

TEST(CensusLevels, NoiseOverflowsUnreducedAndFitsAtSixtyFour) {
    const auto levels = censusAtEveryLevel(noiseBitmap(64, 64), {64, 64});
    EXPECT_EQ(levels[0].result.outcome, CensusOutcome::Overflow);
    EXPECT_EQ(levels[0].count, 257);
    EXPECT_EQ(levels[4].result.outcome, CensusOutcome::Success);
    EXPECT_EQ(levels[4].count, 64);
}

// Reading an icon's pixels throws, so the whole call ends in PlatformError and its message is
// checked exactly.
TEST(CensusLevels, AnIconCannotBeCounted) {
    const WorkingPicture icon = WorkingPicture::icon(16, 16, iconFile(16, Red));
    EXPECT_THROW_MSG(censusAtEveryLevel(icon, {16, 16}), PlatformError,
                     "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です");
}

}  // namespace
}  // namespace quintarel
