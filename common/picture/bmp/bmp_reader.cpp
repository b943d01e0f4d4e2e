#include "bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>

#include "bmp_layout.h"
#include "bmp_rle.h"
#include "large_buffer.h"
#include "little_endian.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using bmp::Encoding;
using bmp::Layout;

// Uncompressed pixel data is read this many bytes at a time (whole rows,
// at least one): small enough to stay in the cache while it is decoded.
constexpr std::size_t PieceBytes = std::size_t{256} << 10;

[[noreturn]] void tooShort() { throw PlatformError(messages::StreamReadError); }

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
        if (piece.size() < length) tooShort();  // the file shrank after its header was read
        const std::uint8_t* source = piece.data();
        for (std::size_t i = 0; i < rows; ++i, ++stored, source += stride) {
            const std::size_t row = layout.topDown ? stored : height - 1 - stored;
            paint(source, pixels + row * width);
        }
    }
}

void decodeIndexed(const Layout& layout, ByteSource& file, std::uint32_t* pixels) {
    const auto& colours = layout.colours;
    const unsigned bits = layout.bitsPerPixel;
    const unsigned indexMask = (1u << bits) - 1;
    const std::size_t width = static_cast<std::size_t>(layout.width);
    forEachRow(layout, file, pixels, [&](const std::uint8_t* source, std::uint32_t* out) {
        for (std::size_t x = 0; x < width; ++x) {
            // Pixels fill each byte from its most significant bit.
            const std::size_t bit = x * bits;
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit & 7);
            out[x] = colours[(source[bit >> 3] >> shift) & indexMask];
        }
    });
}

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
  public:
    Channel(std::uint32_t mask, unsigned place) : place_(place) {
        shift_ = static_cast<unsigned>(std::countr_zero(mask));
        unsigned bits = static_cast<unsigned>(std::popcount(mask));
        if (bits > 8) {  // keep the top 8 bits
            shift_ += bits - 8;
            bits = 8;
        }
        valueMask_ = (1u << bits) - 1;
        // Narrow channels widen by repeating their bits: 5-bit 31 is 255.
        for (unsigned v = 0; v <= valueMask_; ++v) {
            unsigned wide = 0;
            for (int at = 8 - static_cast<int>(bits); at > -static_cast<int>(bits);
                 at -= static_cast<int>(bits))
                wide |= at >= 0 ? v << at : v >> -at;
            widen_[v] = static_cast<std::uint32_t>(wide & 0xFF) << place_;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        return widen_[(pixel >> shift_) & valueMask_];
    }

  private:
    unsigned place_;
    unsigned shift_ = 0;
    unsigned valueMask_ = 0;
    std::array<std::uint32_t, 256> widen_{};
};

void decodeBitFields(const Layout& layout, ByteSource& file, std::uint32_t* pixels,
                     TransparentAs transparentAs) {
    const Channel red(layout.masks[0], 0);
    const Channel green(layout.masks[1], 8);
    const Channel blue(layout.masks[2], 16);
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const bool wide = layout.bitsPerPixel == 32;
    const std::uint32_t alpha = layout.alphaMask;
    if (alpha == 0 || transparentAs == TransparentAs::Stored) {
        forEachRow(layout, file, pixels, [&](const std::uint8_t* source, std::uint32_t* out) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = wide ? readU32(source + 4 * x) : readU16(source + 2 * x);
                out[x] = red(p) | green(p) | blue(p);
            }
        });
        return;
    }
    const std::uint32_t replacement = transparentAs == TransparentAs::White ? 0xFFFFFFu : 0u;
    forEachRow(layout, file, pixels, [&](const std::uint8_t* source, std::uint32_t* out) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = wide ? readU32(source + 4 * x) : readU16(source + 2 * x);
            out[x] = (p & alpha) == 0 ? replacement : red(p) | green(p) | blue(p);
        }
    });
}

void decodeRgb24(const Layout& layout, ByteSource& file, std::uint32_t* pixels) {
    const std::size_t width = static_cast<std::size_t>(layout.width);
    forEachRow(layout, file, pixels, [&](const std::uint8_t* source, std::uint32_t* out) {
        for (std::size_t x = 0; x < width; ++x, source += 3)  // stored blue, green, red
            out[x] = source[2] | (std::uint32_t{source[1]} << 8) | (std::uint32_t{source[0]} << 16);
    });
}

}  // namespace

WorkingPicture decodeBmp(ByteSource& file, TransparentAs transparentAs) {
    std::vector<std::uint8_t> scratch;
    const std::size_t headLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), bmp::LayoutHeadBytes));
    const auto head = file.read(0, headLength, scratch);
    if (head.size() < headLength) tooShort();
    const Layout layout = bmp::readLayout(head, file.size());

    const std::size_t count =
        static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    PixelBuffer pixels(count);
    switch (layout.encoding) {
        case Encoding::Indexed:
            decodeIndexed(layout, file, pixels.data());
            break;
        case Encoding::BitFields:
            decodeBitFields(layout, file, pixels.data(), transparentAs);
            break;
        case Encoding::Rgb24:
            decodeRgb24(layout, file, pixels.data());
            break;
        case Encoding::Rle8:
        case Encoding::Rle4:
            bmp::decodeRle(layout, file, pixels.data());
            break;
    }
    return WorkingPicture::bitmap(layout.width, layout.height, std::move(pixels));
}

WorkingPicture decodeBmp(std::span<const std::uint8_t> file, TransparentAs transparentAs) {
    MemorySource source(file);
    return decodeBmp(source, transparentAs);
}

}  // namespace quintarel
