/*
 * Replaces each non-clear pixel in place with the palette colour NearestLab picks from the
 * palette's Oklab values, which are computed once per call and indexed like the palette.
 * mapToPalette builds both and hands them to one of three mappers. The plain mapper takes the
 * nearest match, cached per colour; the ordered one first nudges only lightness by a Bayer
 * threshold; the diffusing one carries each pixel's Oklab error to neighbours not yet mapped.
 */
#include "colour_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "nearest_lab.h"
#include "oklab.h"

namespace quintarel::quantize {

namespace {

// Every mapper skips this value. The cache also uses it to mark an empty slot, which holds because
// clear pixels are never stored there.
constexpr auto Clear = static_cast<std::uint32_t>(ClearPixel);

std::vector<Lab> labsOf(const std::vector<PixelColour>& palette) {
    std::vector<Lab> labs;
    labs.reserve(palette.size());
    for (const PixelColour c : palette) labs.push_back(labOf(c));
    return labs;
}

void mapPlain(std::uint32_t* pixels, std::size_t count, const std::vector<PixelColour>& palette,
              const NearestLab& nearest) {
    // What the colours met last became, each in its place of a small table
    // (a pure function cached: the table's state never changes a result).
    struct Known {
        std::uint32_t colour = Clear;  // no colour: an empty place
        std::uint32_t to = 0;
    };
    std::vector<Known> known(std::size_t{1} << 16);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (p == Clear) continue;
        // Multiplying by 2654435761 and keeping the top 16 of the 32 bits picks one of 65536
        // slots. Two colours on one slot just replace each other, which costs a fresh lookup but
        // never changes a result.
        Known& k = known[(p * 2654435761u) >> 16];
        if (k.colour != p)
            k = {p, static_cast<std::uint32_t>(
                        palette[nearest.nearest(labOf(static_cast<PixelColour>(p)))])};
        pixels[i] = k.to;
    }
}

// Half the mean distance from each palette colour to its nearest other:
// how far the ordered dither shifts the lightness at most.
float orderedSpread(const std::vector<Lab>& labs) {
    // With no colour or one colour there is nothing to be near, so the dither shifts nothing.
    if (labs.size() < 2) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < labs.size(); ++i) {
        float best = -1;
        for (std::size_t j = 0; j < labs.size(); ++j)
            if (j != i) {
                const float d = squaredDistance(labs[i], labs[j]);
                if (best < 0 || d < best) best = d;
            }
        // Two colours 0.2 apart each find the other at 0.2, so the mean is 0.2, and a threshold of
        // at most 63/128 moves lightness by at most about 0.098.
        sum += std::sqrt(best);
    }
    return static_cast<float>(sum / static_cast<double>(labs.size()));
}

void mapOrdered(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                const std::vector<PixelColour>& palette, const std::vector<Lab>& labs,
                const NearestLab& nearest) {
    const float spread = orderedSpread(labs);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t& p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            if (p == Clear) continue;
            Lab target = labOf(static_cast<PixelColour>(p));
            // Only lightness moves; a and b stay as the pixel has them.
            target.L += bayerThreshold(x, y) * spread;
            p = static_cast<std::uint32_t>(palette[nearest.nearest(target)]);
        }
}

void mapDiffused(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                 const std::vector<PixelColour>& palette, const std::vector<Lab>& labs,
                 const NearestLab& nearest) {
    const auto w = static_cast<std::size_t>(width);
    // The error each pixel of this row and the next has received.
    std::vector<Lab> here(w), below(w);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint32_t* row = pixels + static_cast<std::size_t>(y) * w;
        std::uint32_t* next = y + 1 < height ? row + w : nullptr;
        // Even rows run left to right and odd rows right to left. step is the direction of travel,
        // so the weights below follow it.
        const bool fromLeft = y % 2 == 0;
        const std::int32_t step = fromLeft ? 1 : -1;
        const auto spread = [&](std::vector<Lab>& errors, const std::uint32_t* into, std::int32_t x,
                                const Lab& e, float share) {
            // Error meant for a place off the picture, below the last row or on a clear pixel is
            // dropped, not passed on elsewhere.
            if (into == nullptr || x < 0 || x >= width) return;
            if (into[static_cast<std::size_t>(x)] == Clear) return;
            Lab& to = errors[static_cast<std::size_t>(x)];
            to.L += e.L * share;
            to.a += e.a * share;
            to.b += e.b * share;
        };
        for (std::int32_t i = 0; i < width; ++i) {
            const std::int32_t x = fromLeft ? i : width - 1 - i;
            std::uint32_t& p = row[static_cast<std::size_t>(x)];
            if (p == Clear) continue;
            const Lab own = labOf(static_cast<PixelColour>(p));
            const Lab& received = here[static_cast<std::size_t>(x)];
            // The pixel's own colour plus the error it has received is what the palette must come
            // closest to. The new error is this target minus the chosen colour's Oklab value.
            const Lab wanted{own.L + received.L, own.a + received.a, own.b + received.b};
            const std::size_t chosen = nearest.nearest(wanted);
            p = static_cast<std::uint32_t>(palette[chosen]);
            const Lab e{wanted.L - labs[chosen].L, wanted.a - labs[chosen].a,
                        wanted.b - labs[chosen].b};
            // Floyd-Steinberg shares: 7/16 to the next pixel in travel order, then 3/16 behind,
            // 5/16 straight below and 1/16 ahead on the next row. On an odd row, going left, ahead
            // is x - 1 and behind is x + 1.
            spread(here, row, x + step, e, 7.0F / 16);
            spread(below, next, x - step, e, 3.0F / 16);
            spread(below, next, x, e, 5.0F / 16);
            spread(below, next, x + step, e, 1.0F / 16);
        }
        // The next row's errors become current, and the old buffer is cleared to collect errors
        // for the row after.
        here.swap(below);
        std::fill(below.begin(), below.end(), Lab{});
    }
}

}  // namespace

float bayerThreshold(std::int32_t column, std::int32_t row) {
    // The 8 x 8 matrix by bit interleaving: x ^ y and y, reversed.
    const auto x = static_cast<std::uint32_t>(column) & 7u;
    const auto y = static_cast<std::uint32_t>(row) & 7u;
    const std::uint32_t v = x ^ y;
    const std::uint32_t m = ((v & 1u) << 5) | ((y & 1u) << 4) | ((v & 2u) << 2) | ((y & 2u) << 1) |
                            ((v & 4u) >> 1) | ((y & 4u) >> 2);
    // m runs from 0 to 63, and adding 0.5 centres each step. m = 0, at (0, 0), gives -0.4921875; m
    // = 32, at (1, 0), gives 0.0078125.
    return (static_cast<float>(m) + 0.5F) / 64.0F - 0.5F;
}

void mapToPalette(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                  const std::vector<PixelColour>& palette, Dither dither) {
    const std::vector<Lab> labs = labsOf(palette);
    const NearestLab nearest(labs);
    // A Dither value outside the three leaves the pixels unchanged.
    switch (dither) {
        case Dither::None:
            // The pixel count is formed in size_t so a large picture does not overflow 32 bits.
            return mapPlain(pixels,
                            static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                            palette, nearest);
        case Dither::Ordered:
            return mapOrdered(pixels, width, height, palette, labs, nearest);
        case Dither::Diffusion:
            return mapDiffused(pixels, width, height, palette, labs, nearest);
    }
}

}  // namespace quintarel::quantize
