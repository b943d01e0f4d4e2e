/*
 * Checks the Oklab conversion against reference values, and that nearestIndex breaks ties toward
 * the lower index. It also checks moveToNearest, which repaints each pixel with the palette colour
 * nearest in Oklab distance. That distance is recomputed here from the matrices, independently of
 * the code under test, and the numbers of changed pixels and of distinct changed colours are
 * checked too. The last test makes sure the transparent ClearPixel slot never takes an opaque
 * pixel and never changes a transparent one.
 */
#include "nearest_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "indexed_test_helpers.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

TEST(Oklab, ThePublishedValuesOfTheSrgbPrimariesAndWhite) {
    struct Case {
        PixelColour colour;
        double L, a, b;
    };
    const Case cases[] = {
        {White, 1.0, 0.0, 0.0},
        {Red, 0.627955, 0.224863, 0.125846},
        {Green, 0.866440, -0.233888, 0.179498},
        {Blue, 0.452014, -0.032457, -0.311528},
        {Black, 0.0, 0.0, 0.0},
    };
    // Each component must agree within 1e-4, and the colour is printed when one does not.
    for (const Case& c : cases) {
        const Oklab got = oklabOf(c.colour);
        EXPECT_NEAR(got.L, c.L, 1e-4) << c.colour;
        EXPECT_NEAR(got.a, c.a, 1e-4) << c.colour;
        EXPECT_NEAR(got.b, c.b, 1e-4) << c.colour;
    }
}

TEST(NearestColour, TiesGoToTheLowerSlot) {
    const std::vector<Oklab> points{{0.5, 0.1, 0.0}, {0.5, -0.1, 0.0}, {0.5, 0.0, 0.1}};
    // All three points lie at distance 0.1 from the query, so index 0 wins the three-way tie.
    EXPECT_EQ(nearestIndex(points, {0.5, 0.0, 0.0}), 0u);
    // Points 1 and 2 both lie at squared distance 0.005, and point 0 at 0.025, so the tie goes to
    // 1.
    EXPECT_EQ(nearestIndex(points, {0.5, -0.05, 0.05}), 1u);  // 1 and 2 alike
    // No tie here: 0.09 to point 1 against 0.11 to point 0.
    EXPECT_EQ(nearestIndex(points, {0.5, -0.01, 0.0}), 1u);
    // A colour listed twice: the first of them.
    const std::vector<Oklab> twice{oklabOf(Blue), oklabOf(Red), oklabOf(Red)};
    // Red is listed at indices 1 and 2 with equal distance, so 1 is returned.
    EXPECT_EQ(nearestIndex(twice, oklabOf(rgb(0xF00808))), 1u);
}

// The distance computed here from the definitions, not from the code under test.
double directDistance(PixelColour x, PixelColour y) {
    // Each byte of the colour is read as a channel, from the lowest. It is linearised with the
    // sRGB transfer curve, passed through the first matrix, cube-rooted, then through the second
    // matrix to give L, a and b.
    const auto lab = [](PixelColour colour) {
        double rgbLinear[3];
        for (int i = 0; i < 3; ++i) {
            const double c = ((static_cast<std::uint32_t>(colour) >> (8 * i)) & 0xFF) / 255.0;
            // The sRGB curve: straight below 0.04045, a 2.4 power above.
            rgbLinear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        const double M1[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                 {0.2119034982, 0.6806995451, 0.1073969566},
                                 {0.0883024619, 0.2817188376, 0.6299787005}};
        const double M2[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                 {1.9779984951, -2.4285922050, 0.4505937099},
                                 {0.0259040371, 0.7827717662, -0.8086757660}};
        double lms[3], out[3];
        for (int i = 0; i < 3; ++i)
            lms[i] = std::cbrt(M1[i][0] * rgbLinear[0] + M1[i][1] * rgbLinear[1] +
                               M1[i][2] * rgbLinear[2]);
        for (int i = 0; i < 3; ++i)
            out[i] = M2[i][0] * lms[0] + M2[i][1] * lms[1] + M2[i][2] * lms[2];
        return std::vector<double>{out[0], out[1], out[2]};
    };
    const auto a = lab(x), b = lab(y);
    // Plain Euclidean distance in Oklab.
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(NearestColour, EveryPixelBecomesTheNearestPaletteColourByDirectComputation) {
    const PixelColour Orange = rgb(0xF8A000), Navy = rgb(0x101060), Pink = rgb(0xF8A0C0),
                      Olive = rgb(0x808000), Grey = rgb(0x787878);
    struct Case {
        WorkingPicture picture;
        std::vector<PixelColour> palette;
    };
    // The cases include a one-colour palette, where every pixel must become Grey, and random noise
    // pictures.
    const Case cases[] = {
        {bitmapFromRows({{Orange, Navy, Pink, Olive}, {Grey, Red, White, Orange}}),
         {Black, White, Red, Green, Blue}},
        {bitmapFromRows({{Orange, Pink}, {Grey, Grey}}), {Grey}},
        {noiseBitmap(16, 8, 40), {Black, rgb(0x404040), rgb(0x808080), rgb(0xC0C0C0), White}},
        {noiseBitmap(8, 8), {Red, Orange, Olive, Navy, Pink, Green}},
    };
    for (const Case& c : cases) {
        // A copy is moved, so c.picture keeps the original colour of each pixel for comparison.
        WorkingPicture picture = c.picture;
        const PictureSize size = takeSize(picture);
        const Moved moved = moveToNearest(picture, size, c.palette);
        std::int64_t pixels = 0;
        std::vector<PixelColour> colours;
        for (std::int32_t row = 0; row < size.PictureHeight; ++row)
            for (std::int32_t column = 0; column < size.PictureWidth; ++column) {
                const PixelColour was = c.picture.readPixel(column, row);
                std::size_t best = 0;
                double bestDistance = std::numeric_limits<double>::infinity();
                for (std::size_t i = 0; i < c.palette.size(); ++i)
                    if (const double d = directDistance(was, c.palette[i]); d < bestDistance) {
                        best = i;
                        bestDistance = d;
                    }
                EXPECT_EQ(picture.readPixel(column, row), c.palette[best])
                    << "x " << column << ", y " << row;
                // Only pixels whose colour actually changes are counted, and each changed original
                // colour is counted once.
                if (was != c.palette[best]) {
                    ++pixels;
                    if (std::find(colours.begin(), colours.end(), was) == colours.end())
                        colours.push_back(was);
                }
            }
        EXPECT_EQ(moved.pixels, pixels);
        EXPECT_EQ(moved.colours, static_cast<std::int64_t>(colours.size()));
    }
}

TEST(NearestColour, ColoursInThePaletteStay) {
    WorkingPicture picture = bitmapFromRows({{Red, Blue, Red, White}});
    // Every colour is already in the palette, so nothing moves and both counts are 0.
    const Moved moved = moveToNearest(picture, takeSize(picture), {White, Blue, Red});
    EXPECT_EQ(moved.pixels, 0);
    EXPECT_EQ(moved.colours, 0);
    EXPECT_EQ(picture.readPixel(0, 0), Red);
}

// The transparent slot is no colour, wherever it stands and whether or not
// the palette has a black: dark opaque pixels go to opaque slots only, and
// transparent pixels stay transparent.
TEST(NearestColour, TheTransparentSlotIsNoColour) {
    const PixelColour darkPurple = rgb(0x100008);
    const PixelColour darkGrey = rgb(0x282828);
    const std::vector<PixelColour> row = {ClearPixel, darkPurple, Black, darkGrey,
                                          White,      White,      White, White};
    struct Case {
        std::vector<PixelColour> palette;
        std::vector<PixelColour> expected;
    };
    // ClearPixel first, last, with no black in the palette, and absent. Every dark opaque pixel
    // must land on an opaque colour, and the ClearPixel pixel at x 0 must stay.
    const Case cases[] = {
        {{ClearPixel, Black, White}, {ClearPixel, Black, Black, Black, White, White, White, White}},
        {{Black, White, ClearPixel}, {ClearPixel, Black, Black, Black, White, White, White, White}},
        // No black: the darkest opaque colour, never the transparent slot.
        {{ClearPixel, Blue, White}, {ClearPixel, Blue, Blue, Blue, White, White, White, White}},
        // No transparent slot: a transparent pixel is left for the caller to refuse.
        {{Black, White}, {ClearPixel, Black, Black, Black, White, White, White, White}},
    };
    for (const Case& c : cases) {
        WorkingPicture picture = bitmapFromRows({row});
        moveToNearest(picture, takeSize(picture), c.palette);
        for (std::int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(picture.readPixel(x, 0), c.expected[static_cast<std::size_t>(x)])
                << "x " << x << ", palette of " << c.palette.size();
    }
    // A palette of the transparent slot alone moves nothing.
    WorkingPicture picture = bitmapFromRows({row});
    // With no opaque colour to move to, opaque pixels keep their colour.
    moveToNearest(picture, takeSize(picture), {ClearPixel});
    EXPECT_EQ(picture.readPixel(1, 0), darkPurple);
}

}  // namespace
}  // namespace quintarel
