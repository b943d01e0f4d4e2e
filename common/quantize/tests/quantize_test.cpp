/*
 * Tests for quantizePicture and the Oklab error measures, run on noisy sprites that have a
 * transparent top row and left column. Each test copies an original, quantizes the copy in place,
 * and compares the copy's pixels, its colour set, or its result's `changed` and `added` against
 * the original. They check that a picture which already fits is left alone, that clear pixels stay
 * clear, that output is repeatable across threads, and that the error computed from colour counts
 * matches the error computed from pixels.
 */
#include "quantize.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "fixtures.h"
#include "oklab_error.h"

namespace quintarel::quantize {
namespace {

using testing::rgb;

// Copies the raw 32-bit values of all width × height pixels, in row order.
std::vector<std::uint32_t> pixelsOf(const WorkingPicture& picture) {
    const std::uint32_t* p = picture.pixelData();
    return {p, p + static_cast<std::size_t>(picture.width()) *
                       static_cast<std::size_t>(picture.height())};
}

std::set<std::uint32_t> coloursOf(const WorkingPicture& picture) {
    const auto pixels = pixelsOf(picture);
    std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    // Clear pixels are dropped so that only the colours that need a palette place are left.
    colours.erase(static_cast<std::uint32_t>(ClearPixel));
    return colours;
}

// Noise of many colours with a clear border around it.
WorkingPicture spriteOfManyColours(std::int32_t side, std::uint32_t colours) {
    WorkingPicture picture = testing::noiseBitmap(side, side, colours);
    // Clears row 0 and column 0. The first pixel that is not clear in row order is therefore (1,
    // 1).
    for (std::int32_t i = 0; i < side; ++i) {
        picture.writePixel(i, 0, ClearPixel);
        picture.writePixel(0, i, ClearPixel);
    }
    return picture;
}

// Each channel's top 5 bits, as the 32768 reduction keeps them.
void reduceToGrid(WorkingPicture& picture) {
    std::uint32_t* p = picture.pixelData();
    // Clear pixels are skipped so that their value is left as it is.
    for (std::size_t i = 0; i < static_cast<std::size_t>(picture.width() * picture.height()); ++i)
        if (p[i] != static_cast<std::uint32_t>(ClearPixel)) p[i] &= 0xF8F8F8u;
}

TEST(QuantizePicture, APictureThatFitsIsLeftPixelForPixel) {
    // 8-bit colours off the grid too: nothing is moved onto it.
    const WorkingPicture original = spriteOfManyColours(32, 16);
    // Each dither mode starts from a fresh copy of the original.
    for (const Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
        WorkingPicture picture = original;
        const Quantized result = quantizePicture(picture, {16, {}, dither});
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(pixelsOf(picture), pixelsOf(original));
        EXPECT_EQ(result.added.size(), 16u);
        // Index 33 is (1, 1) in a 32-wide picture, 1 × 32 + 1, the first pixel past the clear
        // border. added lists colours in the order they are first met.
        EXPECT_EQ(static_cast<std::uint32_t>(result.added.front()),
                  original.pixelData()[33]);  // first met, after the clear border
    }
}

TEST(QuantizePicture, ToNColoursOnTheGridTheClearPixelsKept) {
    const WorkingPicture original = spriteOfManyColours(64, 0);
    for (const int n : {1, 2, 16, 256}) {
        WorkingPicture picture = original;
        const Quantized result = quantizePicture(picture, {n, {}, Dither::None});
        EXPECT_TRUE(result.changed);
        const auto colours = coloursOf(picture);
        EXPECT_LE(colours.size(), static_cast<std::size_t>(n));
        // The colours left in the picture are exactly the ones reported as added, since nothing
        // here is fixed.
        EXPECT_EQ(colours, std::set<std::uint32_t>(result.added.begin(), result.added.end()));
        for (const std::uint32_t c : colours) EXPECT_EQ(c & 0x070707u, 0u) << n;
        for (std::int32_t i = 0; i < 64; ++i) {
            EXPECT_EQ(picture.readPixel(i, 0), ClearPixel);
            EXPECT_EQ(picture.readPixel(0, i), ClearPixel);
        }
    }
}

TEST(QuantizePicture, MoreColoursLeaveLessError) {
    const WorkingPicture original = spriteOfManyColours(64, 2000);
    // Starts at 1, so even the 4-colour error must have a mean below 1. Each larger n must then
    // beat the one before.
    double last = 1;
    for (const int n : {4, 16, 64, 256}) {
        WorkingPicture picture = original;
        quantizePicture(picture, {n, {}, Dither::None});
        // 64 × 64 = 4096 pixels, the whole sprite.
        const OklabError error = oklabError(original.pixelData(), picture.pixelData(), 64 * 64);
        EXPECT_LT(error.mean, last) << n;
        EXPECT_LE(error.mean, error.p95);
        last = error.mean;
    }
}

TEST(QuantizePicture, FixedColoursFirstTheOthersChosenBeside) {
    const WorkingPicture original = spriteOfManyColours(32, 0);
    const std::vector<PixelColour> fixed{rgb(0xF80000), rgb(0x000000), rgb(0x0000F8)};
    WorkingPicture picture = original;
    const Quantized result = quantizePicture(picture, {8, fixed, Dither::None});
    EXPECT_TRUE(result.changed);
    // Three of the eight places are fixed, so at most five new colours can be added.
    EXPECT_LE(result.added.size(), 5u);
    std::set<std::uint32_t> allowed;
    for (const PixelColour c : fixed) allowed.insert(static_cast<std::uint32_t>(c));
    for (const PixelColour c : result.added)
        EXPECT_TRUE(allowed.insert(static_cast<std::uint32_t>(c)).second) << c;
    for (const std::uint32_t c : coloursOf(picture)) EXPECT_TRUE(allowed.contains(c)) << c;

    // Only fixed colours when there is no room beside them.
    picture = original;
    // Two places are fewer than the three fixed colours, so nothing is added and every pixel must
    // take a fixed colour.
    EXPECT_TRUE(quantizePicture(picture, {2, fixed, Dither::None}).added.empty());
    for (const std::uint32_t c : coloursOf(picture)) EXPECT_TRUE(allowed.contains(c)) << c;

    // A picture within the palette and the room: its own new colours, unchanged.
    WorkingPicture few = testing::bitmapFromRows({{rgb(0xF80000), rgb(0x123456), ClearPixel}});
    // Two colours fit in four places. 0x123456 has low bits set and is off the grid, yet it is
    // kept as it is, and only it is reported because 0xF80000 is fixed.
    const Quantized kept = quantizePicture(few, {4, fixed, Dither::None});
    EXPECT_FALSE(kept.changed);
    EXPECT_EQ(kept.added, std::vector<PixelColour>{rgb(0x123456)});
}

TEST(QuantizePicture, TheSameBytesOnEveryRunAndThread) {
    const WorkingPicture original = spriteOfManyColours(96, 0);
    for (const Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
        WorkingPicture first = original;
        quantizePicture(first, {64, {}, dither});
        // Four copies are each quantized on their own thread, and each must match the
        // single-threaded result byte for byte.
        std::vector<WorkingPicture> others(4, original);
        std::vector<std::thread> threads;
        threads.reserve(others.size());
        for (auto& other : others)
            threads.emplace_back([&other, dither] { quantizePicture(other, {64, {}, dither}); });
        for (auto& t : threads) t.join();
        for (const auto& other : others) EXPECT_EQ(pixelsOf(other), pixelsOf(first));
    }
}

TEST(QuantizePicture, AWhollyClearPictureStaysSo) {
    WorkingPicture picture = testing::filledBitmap(4, 4, ClearPixel);
    // Even with one place and diffusion, a picture with no opaque pixels reports no change and no
    // colours.
    const Quantized result = quantizePicture(picture, {1, {}, Dither::Diffusion});
    EXPECT_FALSE(result.changed);
    EXPECT_TRUE(result.added.empty());
}

TEST(OklabError, FromTheCountsAsFromThePixels) {
    WorkingPicture original = spriteOfManyColours(64, 3000);
    // The original is cut to each channel's top five bits first. The pixel-by-pixel error then
    // starts from the same colours that the counts hold.
    reduceToGrid(original);
    for (const int n : {1, 16, 200}) {
        WorkingPicture picture = original;
        const Quantized result = quantizePicture(picture, {n, {}, Dither::None});
        ColourPoints points;
        points.add(original.pixelData(), 64 * 64);
        const OklabError fromCounts = mappingError(points, result.added);
        const OklabError fromPixels =
            oklabError(original.pixelData(), picture.pixelData(), 64 * 64);
        // The means may differ by rounding in how they are summed. The 95th percentiles must agree
        // exactly.
        EXPECT_NEAR(fromCounts.mean, fromPixels.mean, 1e-6) << n;
        EXPECT_EQ(fromCounts.p95, fromPixels.p95) << n;
    }
}

TEST(OklabError, MeanAndNinetyFifthPercentileOverPixelsNotClear) {
    // 19 pixels unchanged, one moved from black to white: mean 1/20, p95 0.
    std::vector<std::uint32_t> before(21, 0), after(21, 0);
    after[4] = 0xFFFFFF;
    // The last pixel is clear in both pictures and is not counted. Counting it would make the mean
    // 1/21.
    before[20] = after[20] = static_cast<std::uint32_t>(ClearPixel);
    OklabError e = oklabError(before.data(), after.data(), before.size());
    EXPECT_NEAR(e.mean, 1.0 / 20, 1e-6);
    EXPECT_EQ(e.p95, 0);
    after[5] = 0xFFFFFF;  // two in twenty: the 95th percentile reaches one of them
    e = oklabError(before.data(), after.data(), before.size());
    EXPECT_NEAR(e.p95, 1.0, 1e-5);
}

}  // namespace
}  // namespace quintarel::quantize
