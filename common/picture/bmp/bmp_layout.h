#pragma once
// The first phase of BMP decoding: every header field read, checked and
// turned into a layout that the pixel decoders can trust without further
// checks. All size arithmetic is done in 64 bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture_limits.h"

namespace quintarel::bmp {

// Everything the layout is read from lies in the file's first bytes: file
// header, the longest info header, masks and a full palette.
inline constexpr std::size_t LayoutHeadBytes = 14 + 124 + 16 + 256 * 4;

enum class Encoding {
    Indexed,    // 1, 2, 4 or 8 bits of palette index per pixel
    BitFields,  // 16 or 32 bits with a mask per channel
    Rgb24,      // blue, green, red bytes
    Rle8,
    Rle4,
};

struct Layout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    Encoding encoding = Encoding::Indexed;
    // Red, green and blue masks: non-zero, contiguous, disjoint, inside the
    // pixel's bits. BitFields only.
    std::array<std::uint32_t, 3> masks{};
    // The alpha mask, or 0 when the bitmap carries no alpha: given only with
    // bit fields, inside the pixel's bits and clear of the colour masks.
    // A pixel whose alpha bits are all 0 is transparent.
    std::uint32_t alphaMask = 0;
    // The palette as 0x00BBGGRR for every possible index: entries the file
    // does not hold read as black. Indexed, Rle8 and Rle4 only.
    std::array<std::uint32_t, 256> colours{};
    // Where the pixel data starts; not beyond the end of the file.
    std::uint64_t pixelOffset = 0;
    // Bytes from one stored row to the next (uncompressed encodings). For
    // those the file is known to hold every row.
    std::size_t rowStride = 0;
    // The bytes from pixelOffset that the decoder reads: every row, the last
    // one without its padding; for run-length data, the rest of the file.
    std::uint64_t pixelBytes = 0;
};

// Reads the layout from `head`, the file's first min(fileSize,
// LayoutHeadBytes) bytes, checking it against the file's whole length.
// Throws PlatformError: StreamReadError when the file is shorter than its
// headers or its pixel data, InvalidBitmap for any field out of range (each
// said more closely for quintarel where bmp_faults.h has a text for it).
Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize);

}  // namespace quintarel::bmp
