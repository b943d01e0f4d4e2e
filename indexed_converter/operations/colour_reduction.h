#pragma once
// The four colour reductions: each pixel keeps fewer bits per channel, so
// that the census afterwards finds at most 32768, 4096, 512 or 64 colours.

#include <cstddef>
#include <cstdint>

#include "working_picture.h"

namespace quintarel {

enum class Reduction { To32768, To4096, To512, To64 };

// The colour a pixel of colour `c` becomes.
PixelColour reducedColour(PixelColour c, Reduction reduction);

// Rewrites every pixel of the scan in place. Throws PlatformError at the
// first pixel of an icon or metafile, before anything is changed.
void reduceColours(WorkingPicture& picture, const PictureSize& size, Reduction reduction);

// The same over `count` pixels as WorkingPicture holds them.
void reducePixels(std::uint32_t* pixels, std::size_t count, Reduction reduction);

}  // namespace quintarel
