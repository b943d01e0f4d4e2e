#pragma once
// Writing a bitmap as a PNG file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "working_picture.h"

namespace quintarel {

// The bitmap as an 8-bit RGB PNG, not interlaced: every pixel reads back
// exactly. With `transparent`, an RGBA PNG instead, in which every pixel of
// that colour has alpha 0 and every other pixel alpha 255 (ClearPixel is
// such a colour too: it is written as black with alpha 0, and black stays
// opaque). Throws
// PlatformError(NotABitmap) unless the picture holds a bitmap, and
// PlatformError(InvalidPng) for a bitmap without pixels, which PNG cannot
// hold, and PlatformError(StreamWriteError) should libpng fail.
std::vector<std::uint8_t> encodePng(const WorkingPicture& picture,
                                    std::optional<PixelColour> transparent = std::nullopt);

// The same bytes handed to `write` in pieces of about a megabyte, as the
// rows are compressed, so that a large picture's file is never held whole.
// Throws as encodePng does, and whatever `write` throws.
void writePng(const WorkingPicture& picture, std::optional<PixelColour> transparent,
              const std::function<void(std::string_view bytes)>& write);

}  // namespace quintarel
