/*
 * Tests mapToPalette against reference computations on a 12×4 gradient with one clear pixel, using
 * a four-colour palette and a nearest search over every colour. The tests cover plain nearest
 * mapping, ordered dithering that shifts lightness by bayerThreshold times the palette's mean
 * nearest-neighbour gap, and Floyd–Steinberg diffusion replayed step by step. A single-colour
 * palette is also tested. Each test checks that the clear pixel is left as it was.
 */
#include "colour_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "oklab.h"

namespace quintarel::quantize {
namespace {

using testing::rgb;

constexpr std::int32_t Width = 12;
constexpr std::int32_t Height = 4;

// A gradient from dark blue to orange, a clear pixel in its second row.
std::vector<std::uint32_t> gradient() {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            // t runs from 0 to 255 across a row: x = 1 gives 23 and x = 11 gives 255.
            const auto t = static_cast<std::uint32_t>(x * 255 / (Width - 1));
            // Green adds 10 per row, so the four rows differ slightly. The mask keeps it within
            // one byte.
            const std::uint32_t r = t, g = (t / 2 + static_cast<std::uint32_t>(y) * 10) & 0xFF,
                                b = 255 - t;
            pixels.push_back(r | g << 8 | b << 16);
        }
    // The clear pixel is at x = 5, y = 1.
    pixels[Width + 5] = static_cast<std::uint32_t>(ClearPixel);
    return pixels;
}

const std::vector<PixelColour> Palette{rgb(0x000040), rgb(0xF88000), rgb(0x808080), rgb(0x4040C0)};

// The nearest by a search of every colour, the lower index on a tie.
std::size_t nearestOf(const Lab& target) {
    std::size_t best = 0;
    // The strict < keeps the lower index on a tie, the same rule NearestLab applies.
    for (std::size_t i = 1; i < Palette.size(); ++i)
        if (squaredDistance(labOf(Palette[i]), target) <
            squaredDistance(labOf(Palette[best]), target))
            best = i;
    return best;
}

std::vector<std::uint32_t> mapped(Dither dither) {
    auto pixels = gradient();
    mapToPalette(pixels.data(), Width, Height, Palette, dither);
    return pixels;
}

TEST(MapToPalette, WithoutDitherEachPixelTakesItsNearest) {
    const auto before = gradient();
    const auto after = mapped(Dither::None);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == static_cast<std::uint32_t>(ClearPixel)) {
            EXPECT_EQ(after[i], before[i]);
            continue;
        }
        EXPECT_EQ(after[i], static_cast<std::uint32_t>(
                                Palette[nearestOf(labOf(static_cast<PixelColour>(before[i])))]))
            << i;
    }
}

TEST(MapToPalette, OrderedShiftsLightnessByTheBayerMatrix) {
    // spread is the mean, over the palette's colours, of each colour's distance to its nearest
    // other palette colour.
    double gaps = 0;
    for (const PixelColour c : Palette) {
        float best = -1;
        for (const PixelColour d : Palette)
            if (d != c && (best < 0 || squaredDistance(labOf(c), labOf(d)) < best))
                best = squaredDistance(labOf(c), labOf(d));
        gaps += std::sqrt(best);
    }
    const auto spread = static_cast<float>(gaps / static_cast<double>(Palette.size()));
    const auto before = gradient();
    const auto after = mapped(Dither::Ordered);
    std::size_t changedByDither = 0;
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            const auto i = static_cast<std::size_t>(y * Width + x);
            if (before[i] == static_cast<std::uint32_t>(ClearPixel)) {
                EXPECT_EQ(after[i], before[i]);
                continue;
            }
            Lab target = labOf(static_cast<PixelColour>(before[i]));
            const std::size_t plain = nearestOf(target);
            // The expectation is that ordered dithering moves only L, by the threshold times
            // spread, before the nearest search.
            target.L += bayerThreshold(x, y) * spread;
            EXPECT_EQ(after[i], static_cast<std::uint32_t>(Palette[nearestOf(target)])) << x << y;
            changedByDither += nearestOf(target) != plain;
        }
    // At least one pixel must differ from plain mapping, so the test cannot pass with dithering
    // doing nothing.
    EXPECT_GT(changedByDither, 0u);
}

TEST(MapToPalette, DiffusionIsFloydSteinbergInSerpentineOrder) {
    // The error of the whole picture kept at once, each share added as the
    // pixels are met: even rows from the left, odd ones from the right.
    const auto before = gradient();
    // The reference keeps error for the whole picture at once, rather than just a row or two.
    std::vector<Lab> error(before.size());
    std::vector<std::uint32_t> expected = before;
    const auto clear = [&](std::int32_t x, std::int32_t y) {
        return before[static_cast<std::size_t>(y * Width + x)] ==
               static_cast<std::uint32_t>(ClearPixel);
    };
    for (std::int32_t y = 0; y < Height; ++y) {
        // Even rows run left to right, odd rows right to left.
        const std::int32_t dir = y % 2 == 0 ? 1 : -1;
        for (std::int32_t i = 0; i < Width; ++i) {
            const std::int32_t x = dir == 1 ? i : Width - 1 - i;
            if (clear(x, y)) continue;
            const auto at = static_cast<std::size_t>(y * Width + x);
            const Lab own = labOf(static_cast<PixelColour>(before[at]));
            const Lab wanted{own.L + error[at].L, own.a + error[at].a, own.b + error[at].b};
            const std::size_t chosen = nearestOf(wanted);
            expected[at] = static_cast<std::uint32_t>(Palette[chosen]);
            const Lab p = labOf(Palette[chosen]);
            const Lab e{wanted.L - p.L, wanted.a - p.a, wanted.b - p.b};
            const struct {
                std::int32_t dx, dy;
                float share;
            } shares[] = {
                {dir, 0, 7.0F / 16}, {-dir, 1, 3.0F / 16}, {0, 1, 5.0F / 16}, {dir, 1, 1.0F / 16}};
            for (const auto& s : shares) {
                const std::int32_t tx = x + s.dx, ty = y + s.dy;
                // A share falling off the picture or onto the clear pixel is dropped, not passed
                // elsewhere. dy is never negative, so ty < 0 cannot occur.
                if (tx < 0 || tx >= Width || ty >= Height || clear(tx, ty)) continue;
                Lab& to = error[static_cast<std::size_t>(ty * Width + tx)];
                to.L += e.L * s.share;
                to.a += e.a * s.share;
                to.b += e.b * s.share;
            }
        }
    }
    const auto after = mapped(Dither::Diffusion);
    EXPECT_EQ(after, expected);
    // Diffusion must actually change the result compared with plain mapping.
    EXPECT_NE(after, mapped(Dither::None));
}

TEST(MapToPalette, OneColourTakesEveryPixelButTheClearOnes) {
    for (const Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
        auto pixels = gradient();
        mapToPalette(pixels.data(), Width, Height, {rgb(0x808080)}, dither);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], i == Width + 5 ? static_cast<std::uint32_t>(ClearPixel)
                                                : static_cast<std::uint32_t>(rgb(0x808080)));
    }
}

}  // namespace
}  // namespace quintarel::quantize
