#pragma once
// Reading BMP files into a bitmap WorkingPicture.

#include <cstdint>
#include <span>

#include "byte_source.h"
#include "transparent_as.h"
#include "working_picture.h"

namespace quintarel {

// Decodes a whole BMP file: uncompressed 1/2/4/8/16/24/32 bits per pixel,
// bit fields, RLE4 and RLE8; Windows headers of 40, 52, 56, 108 and 124
// bytes and OS/2 headers of 12, 16 and 64 bytes. Throws PlatformError with
// StreamReadError when the file ends before the data its headers describe,
// InvalidBitmap for anything else it cannot take (quintarel's texts say
// where the file ends: bmp_faults.h). The headers are read and
// checked first; then only the pixel data is read, in pieces.
// A bit-field bitmap whose header gives an alpha mask carries alpha (widened
// to 0-255 like a colour channel): a pixel whose alpha is below the rule's
// cut reads as `transparentAs` says. Every other bitmap, and every bitmap
// under Stored, reads as if there were no alpha.
WorkingPicture decodeBmp(ByteSource& file, AlphaRule transparentAs = TransparentAs::Stored);
WorkingPicture decodeBmp(std::span<const std::uint8_t> file,
                         AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
