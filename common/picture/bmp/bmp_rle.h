#pragma once
// Run-length decoding of RLE8 and RLE4 BMP pixel data.

#include <cstdint>
#include <span>

#include "bmp_layout.h"
#include "byte_source.h"

namespace quintarel::bmp {

// Paints the stream into `pixels` (width * height, top row first). Pixels the
// stream skips keep palette entry 0's colour, or black with no palette.
// Throws PlatformError: InvalidBitmap for a run or move outside the picture,
// StreamReadError when the data ends before the end-of-bitmap mark (naming
// the row for quintarel: bmp_faults.h).
void decodeRle(const Layout& layout, ByteSource& file, std::uint32_t* pixels);

}  // namespace quintarel::bmp
