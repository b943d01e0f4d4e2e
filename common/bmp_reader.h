#pragma once
// Reading BMP files into a bitmap WorkingPicture.

#include <cstdint>
#include <span>

#include "working_picture.h"

namespace quintarel {

// Limits checked before any pixel buffer is allocated: a longer side, or more
// pixels in all, is an invalid bitmap (the buffer would exceed 1 GiB).
inline constexpr std::int64_t MaxBitmapSide = 65535;
inline constexpr std::int64_t MaxBitmapPixels = std::int64_t{16384} * 16384;

// Decodes a whole BMP file: uncompressed 1/2/4/8/16/24/32 bits per pixel,
// bit fields, RLE4 and RLE8; Windows headers of 40, 52, 56, 108 and 124
// bytes and OS/2 headers of 12, 16 and 64 bytes. Throws PlatformError with
// StreamReadError when the file ends before the data its headers describe,
// InvalidBitmap for anything else it cannot take.
WorkingPicture decodeBmp(std::span<const std::uint8_t> file);

}  // namespace quintarel
