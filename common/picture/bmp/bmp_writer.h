#pragma once
// Writing a bitmap as a BMP file.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "working_picture.h"

namespace quintarel {

// The bitmap as a 24-bit uncompressed BMP with a 40-byte header, rows stored
// bottom-up: every pixel reads back exactly. Throws PlatformError(NotABitmap)
// unless the picture holds a bitmap.
std::vector<std::uint8_t> encodeBmp24(const WorkingPicture& picture);

// The same bytes handed to `write` in pieces of about a megabyte, so that a
// large picture's file is never held whole. Throws as encodeBmp24 does, and
// whatever `write` throws.
void writeBmp24(const WorkingPicture& picture,
                const std::function<void(std::string_view bytes)>& write);

}  // namespace quintarel
