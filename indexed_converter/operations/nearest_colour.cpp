/*
 * Picks, for every colour in a picture, the perceptually closest opaque palette colour and
 * rewrites the pixels in place. Colours become Oklab points: each channel is decoded from sRGB to
 * linear light, then transformed to L, a and b. Closeness is squared Euclidean distance between
 * points. Each distinct colour is resolved once and cached, so repeated pixels cost only a map
 * lookup, or nothing within a run.
 */
#include "nearest_colour.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "pixel_scan.h"

namespace quintarel {

namespace {

// Standard sRGB decoding: a linear segment near black, then a 2.4 power curve.
double linear(std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

Oklab oklabOf(PixelColour colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    // Red is the low byte and blue the third.
    const double r = linear(c & 0xFF);
    const double g = linear((c >> 8) & 0xFF);
    const double b = linear((c >> 16) & 0xFF);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// The square root is left out because it does not change which colour is nearest.
double squaredDistance(const Oklab& x, const Oklab& y) {
    const double dL = x.L - y.L;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

std::size_t nearestIndex(const std::vector<Oklab>& palette, const Oklab& target) {
    if (palette.empty()) throw std::invalid_argument("no palette colour to be near");
    std::size_t best = 0;
    double bestDistance = squaredDistance(palette[0], target);
    for (std::size_t i = 1; i < palette.size(); ++i) {
        const double d = squaredDistance(palette[i], target);
        // Strict less-than keeps the earliest palette entry on a tie.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Moved moveToNearest(WorkingPicture& picture, const PictureSize& size,
                    const std::vector<PixelColour>& palette) {
    // The transparent slot is no colour: only the opaque ones are near or far.
    std::vector<Oklab> points;
    std::vector<PixelColour> opaque;
    std::unordered_map<PixelColour, PixelColour> to;  // every colour met: what it becomes
    for (const PixelColour c : palette) {
        // Palette colours map to themselves, and ClearPixel is kept out of the distance search.
        to.try_emplace(c, c);
        if (c == ClearPixel) continue;
        points.push_back(oklabOf(c));
        opaque.push_back(c);
    }
    // A transparent pixel stays transparent, whether the palette has a slot for it or not.
    to.try_emplace(ClearPixel, ClearPixel);
    Moved moved;
    PixelColour last = ClearPixel;
    PixelColour lastTo = ClearPixel;
    recolourPixels(picture, size, [&](PixelColour c) {
        if (c != last) {
            auto [it, added] = to.try_emplace(c, c);
            if (added) {
                // With no opaque palette colour, a new colour stays as it is but still counts in
                // moved.colours.
                if (!opaque.empty()) it->second = opaque[nearestIndex(points, oklabOf(c))];
                ++moved.colours;
            }
            last = c;
            lastTo = it->second;
        }
        // Only pixels whose colour actually changes are counted.
        if (lastTo != c) ++moved.pixels;
        return lastTo;
    });
    return moved;
}

}  // namespace quintarel
