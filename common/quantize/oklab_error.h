#pragma once
// How far a picture's colours moved: the Oklab distance of each pixel to
// what it was, over the pixels that are not clear.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour_points.h"

namespace quintarel::quantize {

struct OklabError {
    double mean = 0;
    double p95 = 0;  // the distance 95 % of the pixels are within
};

// `before` and `after` are `count` pixels each, as WorkingPicture holds them.
OklabError oklabError(const std::uint32_t* before, const std::uint32_t* after, std::size_t count);

// What oklabError would find for pixels on the grid when each becomes its
// nearest colour of `palette` (not empty), from their counts alone.
OklabError mappingError(const ColourPoints& points, const std::vector<PixelColour>& palette);

}  // namespace quintarel::quantize
