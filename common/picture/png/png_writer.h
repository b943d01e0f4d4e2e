#pragma once
// Writing a bitmap as a PNG file.

#include <cstdint>
#include <optional>
#include <vector>

#include "working_picture.h"

namespace quintarel {

// The bitmap as an 8-bit RGB PNG, not interlaced: every pixel reads back
// exactly. With `transparent`, an RGBA PNG instead, in which every pixel of
// that colour has alpha 0 and every other pixel alpha 255. Throws
// PlatformError(NotABitmap) unless the picture holds a bitmap, and
// PlatformError(InvalidPng) for a bitmap without pixels, which PNG cannot
// hold, and PlatformError(StreamWriteError) should libpng fail.
std::vector<std::uint8_t> encodePng(const WorkingPicture& picture,
                                    std::optional<PixelColour> transparent = std::nullopt);

}  // namespace quintarel
