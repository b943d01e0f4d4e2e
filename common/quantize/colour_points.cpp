#include "colour_points.h"

#include <algorithm>

namespace quintarel::quantize {

void ColourPoints::add(const std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (p == static_cast<std::uint32_t>(ClearPixel)) continue;
        ++counts_[gridPlace(static_cast<PixelColour>(p))];
    }
}

std::size_t ColourPoints::distinct() const {
    return static_cast<std::size_t>(
        std::count_if(counts_.begin(), counts_.end(), [](std::uint64_t n) { return n > 0; }));
}

}  // namespace quintarel::quantize
