#pragma once
// Every pixel to a palette colour, the nearest in Oklab: as it is, or
// dithered. Clear pixels stay clear and take no part: they neither
// receive nor spread an error.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "working_picture.h"

namespace quintarel::quantize {

enum class Dither {
    None,
    // An 8 x 8 Bayer matrix shifts each pixel's lightness before the choice,
    // by up to half the palette's mean gap between neighbouring colours.
    Ordered,
    // Floyd-Steinberg in Oklab, rows in serpentine order: the even rows from
    // the left, the odd ones from the right.
    Diffusion,
};

// `pixels` row by row from the top-left as WorkingPicture holds them;
// `palette` is not empty.
void mapToPalette(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                  const std::vector<PixelColour>& palette, Dither dither);

// The Bayer threshold at a place, from -0.5 to 0.5 (63 / 128).
float bayerThreshold(std::int32_t column, std::int32_t row);

}  // namespace quintarel::quantize
