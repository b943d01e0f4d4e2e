#include "bmp_writer.h"

#include <algorithm>
#include <cstddef>

#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelsPerMetre = 3780;  // 96 per inch

void putU16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t v) {
    putU16(at, v);
    putU16(at + 2, v >> 16);
}

struct Shape {
    std::size_t width;
    std::size_t height;
    std::size_t stride;  // bytes per stored row, padded to 4
    std::size_t fileSize;
};
constexpr std::size_t PixelOffset = FileHeaderSize + InfoHeaderSize;

Shape shapeOf(const WorkingPicture& picture) {
    if (picture.kind() != PictureKind::Bitmap) throw PlatformError(messages::NotABitmap);
    const std::size_t width = static_cast<std::size_t>(picture.width());
    const std::size_t height = static_cast<std::size_t>(picture.height());
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    return {width, height, stride, PixelOffset + stride * height};
}

// The file and info headers into `h` (PixelOffset bytes, zeroed).
void putHeaders(std::uint8_t* h, const Shape& shape) {
    const std::size_t width = shape.width, height = shape.height, stride = shape.stride;
    const std::size_t fileSize = shape.fileSize, pixelOffset = PixelOffset;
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
}

// Stored row `row` (0 is the bottom one) into `out`; its padding is left as it is.
void putRow(const WorkingPicture& picture, const Shape& shape, std::size_t row, std::uint8_t* out) {
    const std::uint32_t* source = picture.pixelData() + (shape.height - 1 - row) * shape.width;
    for (std::size_t x = 0; x < shape.width; ++x, out += 3) {
        const std::uint32_t p = source[x];  // 0x00BBGGRR, stored blue, green, red
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
    }
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(const WorkingPicture& picture) {
    const Shape shape = shapeOf(picture);
    std::vector<std::uint8_t> file(shape.fileSize);  // row padding stays zero
    putHeaders(file.data(), shape);
    for (std::size_t row = 0; row < shape.height; ++row)
        putRow(picture, shape, row, file.data() + PixelOffset + row * shape.stride);
    return file;
}

void writeBmp24(const WorkingPicture& picture,
                const std::function<void(std::string_view bytes)>& write) {
    const Shape shape = shapeOf(picture);
    const std::size_t rowsEach = std::max<std::size_t>(1, (std::size_t{1} << 20) / shape.stride);
    std::vector<std::uint8_t> piece(std::max(PixelOffset, rowsEach * shape.stride));  // zeroed
    putHeaders(piece.data(), shape);
    write({reinterpret_cast<const char*>(piece.data()), PixelOffset});
    std::fill(piece.begin(), piece.begin() + PixelOffset, 0);  // rows' padding stays zero
    for (std::size_t row = 0; row < shape.height; row += rowsEach) {
        const std::size_t rows = std::min(rowsEach, shape.height - row);
        for (std::size_t i = 0; i < rows; ++i)
            putRow(picture, shape, row + i, piece.data() + i * shape.stride);
        write({reinterpret_cast<const char*>(piece.data()), rows * shape.stride});
    }
}

}  // namespace quintarel
