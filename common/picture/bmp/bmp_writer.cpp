/*
 * Encodes a bitmap WorkingPicture as an uncompressed 24-bit BMP: a 14-byte file header, a 40-byte
 * info header and bottom-up rows, each padded to a multiple of 4 bytes. The whole file is built in
 * one zero-filled vector, so every header field left unwritten, such as the reserved bytes and the
 * compression, reads as 0.
 */
#include "bmp_writer.h"

#include <cstddef>

#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelsPerMetre = 3780;  // 96 per inch

// Writes the low 16 bits of v least significant byte first, as BMP headers store them.
void putU16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t v) {
    putU16(at, v);
    putU16(at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(const WorkingPicture& picture) {
    if (picture.kind() != PictureKind::Bitmap) throw PlatformError(messages::NotABitmap);
    const std::size_t width = static_cast<std::size_t>(picture.width());
    const std::size_t height = static_cast<std::size_t>(picture.height());
    // Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15 bytes and a stride of 16.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    const std::size_t pixelOffset = FileHeaderSize + InfoHeaderSize;
    const std::size_t fileSize = pixelOffset + stride * height;

    std::vector<std::uint8_t> file(fileSize);  // row padding stays zero
    std::uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    putU32(h + 2, static_cast<std::uint32_t>(fileSize));
    putU32(h + 10, static_cast<std::uint32_t>(pixelOffset));
    std::uint8_t* info = h + FileHeaderSize;
    putU32(info, InfoHeaderSize);
    putU32(info + 4, static_cast<std::uint32_t>(width));
    putU32(info + 8, static_cast<std::uint32_t>(height));
    putU16(info + 12, 1);   // planes
    putU16(info + 14, 24);  // bits per pixel; compression 0 stays zero
    putU32(info + 20, static_cast<std::uint32_t>(stride * height));
    putU32(info + 24, PixelsPerMetre);
    putU32(info + 28, PixelsPerMetre);

    // pixelData is not called for a picture with no rows; the loop below then writes nothing.
    const std::uint32_t* pixels = height == 0 ? nullptr : picture.pixelData();
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint32_t* source = pixels + (height - 1 - row) * width;  // bottom row first
        std::uint8_t* out = file.data() + pixelOffset + row * stride;
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            const std::uint32_t p = source[x];  // 0x00BBGGRR, stored blue, green, red
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
        }
    }
    return file;
}

}  // namespace quintarel
