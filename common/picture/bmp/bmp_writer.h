#pragma once
// Writing a bitmap as a BMP file.

#include <cstdint>
#include <vector>

#include "working_picture.h"

namespace quintarel {

// The bitmap as a 24-bit uncompressed BMP with a 40-byte header, rows stored
// bottom-up: every pixel reads back exactly. Throws PlatformError(NotABitmap)
// unless the picture holds a bitmap.
std::vector<std::uint8_t> encodeBmp24(const WorkingPicture& picture);

}  // namespace quintarel
