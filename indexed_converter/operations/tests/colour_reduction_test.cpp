/*
 * Tests the colour reductions: reducedColour on single values, reduceColours over a picture's scan
 * area, and reducePixels on a raw buffer, which must all agree. From the cases, To32768 clears the
 * low three bits of each channel. The coarser reductions keep the top four, three or two bits and
 * set every bit below them, except that a colour whose kept bits are all zero becomes 0. A clear
 * pixel stays as it is, and icons and metafiles throw without being changed.
 */
#include "colour_reduction.h"

#include <gtest/gtest.h>

#include <vector>

#include "expect_throw_message.h"
#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

constexpr Reduction AllReductions[] = {Reduction::To32768, Reduction::To4096, Reduction::To512,
                                       Reduction::To64};

TEST(ColourReduction, DarkRuleAndFill) {
    struct Case {
        Reduction reduction;
        PixelColour before;
        PixelColour after;
    };
    // Worked case: To4096 keeps the top four bits, so a red of 16 keeps 0x10 and gains 0x0F to
    // give 31, and each zero channel becomes 15 because red keeps the colour from turning 0;
    // 15,15,15 keeps no bits at all and becomes 0.
    const Case cases[] = {
        {Reduction::To32768, channels(255, 255, 255), channels(248, 248, 248)},
        {Reduction::To32768, channels(7, 7, 7), 0},
        {Reduction::To32768, channels(8, 7, 200), channels(8, 0, 200)},
        {Reduction::To4096, channels(15, 15, 15), 0},
        {Reduction::To4096, channels(16, 0, 0), channels(31, 15, 15)},
        {Reduction::To4096, channels(255, 255, 255), channels(255, 255, 255)},
        {Reduction::To4096, channels(255, 0, 0), channels(255, 15, 15)},
        {Reduction::To4096, channels(0, 0, 16), channels(15, 15, 31)},
        {Reduction::To512, channels(31, 31, 31), 0},
        {Reduction::To512, channels(32, 32, 32), channels(63, 63, 63)},
        {Reduction::To512, channels(0, 40, 0), channels(31, 63, 31)},
        {Reduction::To64, channels(63, 63, 63), 0},
        {Reduction::To64, channels(64, 0, 0), channels(127, 63, 63)},
        {Reduction::To64, channels(200, 130, 10), channels(255, 191, 63)},
        // A clear pixel has no colour and stays clear.
        {Reduction::To32768, ClearPixel, ClearPixel},
        {Reduction::To4096, ClearPixel, ClearPixel},
        {Reduction::To64, ClearPixel, ClearPixel},
    };
    for (const auto& c : cases) {
        // The hexadecimal output names the input colour of a failing case.
        EXPECT_EQ(reducedColour(c.before, c.reduction), c.after) << std::hex << c.before;
        // The same through the picture, on both the buffer and the per-pixel path.
        auto picture = filledBitmap(3, 2, c.before);
        reduceColours(picture, takeSize(picture), c.reduction);
        EXPECT_EQ(picture.readPixel(2, 1), c.after);
        auto perPixel = filledBitmap(3, 2, c.before);
        reduceColours(perPixel, {2, 2}, c.reduction);
        EXPECT_EQ(perPixel.readPixel(1, 1), c.after);
    }
}

TEST(ColourReduction, EveryPixelOfTheScanAndNoOther) {
    // Each reduction is applied three ways to copies of the same 9 by 7 noise: the whole picture,
    // the top-left 5 by 4, and a size past both edges.
    const auto original = noiseBitmap(9, 7);
    for (Reduction r : AllReductions) {
        auto whole = original;
        reduceColours(whole, takeSize(whole), r);
        auto part = original;
        reduceColours(part, {5, 4}, r);
        auto beyond = original;  // positions outside read -1 and ignore writes
        reduceColours(beyond, {12, 9}, r);
        for (std::int32_t row = 0; row < 7; ++row)
            for (std::int32_t column = 0; column < 9; ++column) {
                const PixelColour before = original.readPixel(column, row);
                const PixelColour reduced = reducedColour(before, r);
                EXPECT_EQ(whole.readPixel(column, row), reduced);
                // A scan larger than the bitmap must reduce every real pixel exactly as the full
                // scan does.
                EXPECT_EQ(beyond.readPixel(column, row), reduced);
                // Only pixels with column below 5 and row below 4 change; the rest keep their
                // original colour.
                EXPECT_EQ(part.readPixel(column, row), column < 5 && row < 4 ? reduced : before);
            }
    }
}

TEST(ColourReduction, IdempotentAndCoarserAfterFinerIsTheCoarserAlone) {
    // AllReductions runs from fine to coarse.
    const auto original = noiseBitmap(64, 64);
    // Pairs where finer equals coarser check that applying the same reduction twice changes
    // nothing; the others check that the coarser rounding absorbs the finer one.
    for (std::size_t finer = 0; finer < 4; ++finer)
        for (std::size_t coarser = finer; coarser < 4; ++coarser) {
            auto twice = original;
            reduceColours(twice, takeSize(twice), AllReductions[finer]);
            reduceColours(twice, takeSize(twice), AllReductions[coarser]);
            auto once = original;
            reduceColours(once, takeSize(once), AllReductions[coarser]);
            // The whole 64 by 64 buffer is compared, so a single differing pixel fails the pair.
            EXPECT_EQ(std::vector<std::uint32_t>(twice.pixelData(),
                                                 twice.pixelData() + std::size_t{64} * 64),
                      std::vector<std::uint32_t>(once.pixelData(),
                                                 once.pixelData() + std::size_t{64} * 64))
                << finer << " then " << coarser;
        }
}

TEST(ColourReduction, PixelsOfFiveBitChannelsBeforeOtherColoursAreKeptAndTheRestReduced) {
    // Runs of 5-bit colours and clear pixels, then one colour with low bits
    // at a place in the first run, in a later run, in the short tail, or none.
    for (const std::size_t odd :
         {std::size_t{5}, std::size_t{300}, std::size_t{1030}, std::size_t{0}})
        for (const Reduction reduction : {Reduction::To32768, Reduction::To4096}) {
            // 1033 pixels: every ninth is ClearPixel, and the others are spread values masked with
            // 0xF8F8F8, so each channel already has its low three bits clear.
            std::vector<std::uint32_t> pixels(1033);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = i % 9 == 0 ? static_cast<std::uint32_t>(ClearPixel)
                                       : static_cast<std::uint32_t>(i * 2654435761u) & 0xF8F8F8u;
            // Index 0 is ClearPixel anyway, so odd 0 leaves no pixel with low bits set.
            if (odd != 0) pixels[odd] = 0x123457;
            // The expected buffer is built one pixel at a time with reducedColour, so reducePixels
            // must match it wherever the odd pixel falls.
            std::vector<std::uint32_t> expected(pixels.size());
            for (std::size_t i = 0; i < pixels.size(); ++i)
                expected[i] = static_cast<std::uint32_t>(
                    reducedColour(static_cast<PixelColour>(pixels[i]), reduction));
            reducePixels(pixels.data(), pixels.size(), reduction);
            EXPECT_EQ(pixels, expected) << "odd pixel at " << odd;
        }
}

TEST(ColourReduction, AnIconOrMetafileFailsAtItsFirstPixel) {
    for (const auto& picture :
         {WorkingPicture::icon(16, 16, {1, 2, 3}), WorkingPicture::metafile(8, 8, {4})}) {
        auto p = picture;
        EXPECT_THROW_MSG(reduceColours(p, takeSize(p), Reduction::To4096), PlatformError,
                         "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です");
        // Neither the kind nor the stored file bytes change, so a failed reduction leaves the
        // picture whole.
        EXPECT_EQ(p.kind(), picture.kind());
        EXPECT_EQ(p.fileBytes(), picture.fileBytes());
    }
}

}  // namespace
}  // namespace quintarel
