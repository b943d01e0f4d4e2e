#include "bmp_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "bmp_faults.h"
#include "bmp_layout.h"
#include "bmp_rle.h"
#include "bmp_row_decoder.h"
#include "large_buffer.h"

namespace quintarel {
namespace {

using bmp::Encoding;
using bmp::Layout;

// Uncompressed pixel data is read this many bytes at a time (whole rows,
// at least one): small enough to stay in the cache while it is decoded.
constexpr std::size_t PieceBytes = std::size_t{256} << 10;

// Calls paint(source row, destination row) for every stored row, in storage
// order, mapping it to its place counted from the top. Rows are read from the
// file a piece at a time into one reused buffer.
template <typename PaintRow>
void forEachRow(const Layout& layout, ByteSource& file, std::uint32_t* pixels, PaintRow paint) {
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t height = static_cast<std::size_t>(layout.height);
    const std::size_t stride = layout.rowStride;
    const std::size_t rowsPerPiece = std::max<std::size_t>(1, PieceBytes / stride);
    std::vector<std::uint8_t> scratch;
    for (std::size_t stored = 0; stored < height;) {
        const std::size_t rows = std::min(rowsPerPiece, height - stored);
        const std::uint64_t from = stored * std::uint64_t{stride};
        // The last row may lack its padding.
        const auto length = static_cast<std::size_t>(
            std::min<std::uint64_t>(rows * stride, layout.pixelBytes - from));
        const auto piece = file.read(layout.pixelOffset + from, length, scratch);
        // The file shrank after its header was read.
        if (piece.size() < length) bmp::pixelsCut(layout, stored + piece.size() / stride);
        const std::uint8_t* source = piece.data();
        for (std::size_t i = 0; i < rows; ++i, ++stored, source += stride) {
            const std::size_t row = layout.topDown ? stored : height - 1 - stored;
            paint(source, pixels + row * width);
        }
    }
}

}  // namespace

WorkingPicture decodeBmp(ByteSource& file, AlphaRule transparentAs) {
    std::vector<std::uint8_t> scratch;
    const std::size_t headLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), bmp::LayoutHeadBytes));
    const auto head = file.read(0, headLength, scratch);
    if (head.size() < headLength) bmp::headerCut(head, head.size());
    const Layout layout = bmp::readLayout(head, file.size());

    const std::size_t count =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    PixelBuffer pixels(count);
    if (layout.encoding == Encoding::Rle8 || layout.encoding == Encoding::Rle4) {
        bmp::decodeRle(layout, file, pixels.data());
        if (transparentAs.keysColours())  // the row decoder keys the other encodings
            for (std::size_t i = 0; i < count; ++i) pixels[i] = transparentAs.pixel(pixels[i], 255);
    } else
        forEachRow(layout, file, pixels.data(), bmp::RowDecoder(layout, transparentAs));
    return WorkingPicture::bitmap(layout.width, layout.height, std::move(pixels));
}

WorkingPicture decodeBmp(std::span<const std::uint8_t> file, AlphaRule transparentAs) {
    MemorySource source(file);
    return decodeBmp(source, transparentAs);
}

}  // namespace quintarel
