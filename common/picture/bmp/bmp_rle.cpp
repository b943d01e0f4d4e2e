#include "bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "bmp_faults.h"
#include "messages.h"

namespace quintarel::bmp {
namespace {

[[noreturn]] void outside() { invalid(messages::BmpRunOutside); }

constexpr std::uint8_t EndOfLine = 0;
constexpr std::uint8_t EndOfBitmap = 1;
constexpr std::uint8_t Delta = 2;

// The run-length data from its offset to the end of the file, read in pieces.
class RleStream {
  public:
    RleStream(ByteSource& file, std::uint64_t start) : window_(file), at_(start) {}
    // The next n bytes; throws, naming the stored row `row`, when the stream has fewer.
    const std::uint8_t* take(std::size_t n, const Layout& layout, std::size_t row) {
        const auto bytes = window_.at(at_, n);
        if (bytes.size() < n) pixelsCut(layout, row);
        at_ += n;
        return bytes.data();
    }
    void skip(std::size_t n) { at_ = std::min(at_ + n, std::max(at_, window_.size())); }

  private:
    SourceWindow window_;
    std::uint64_t at_;
};

}  // namespace

void decodeRle(const Layout& layout, ByteSource& file, std::uint32_t* pixels) {
    const bool four = layout.encoding == Encoding::Rle4;
    const std::size_t width = static_cast<std::size_t>(layout.width);
    const std::size_t height = static_cast<std::size_t>(layout.height);

    const auto& colours = layout.colours;
    std::fill(pixels, pixels + width * height, colours[0]);

    RleStream stream(file, layout.pixelOffset);
    std::size_t x = 0;
    std::size_t y = 0;  // counted from the bottom row
    // Room for n pixels at the cursor, or the stream is invalid.
    auto row = [&](std::size_t n) {
        if (y >= height || n > width - x) outside();
        std::uint32_t* out = pixels + (height - 1 - y) * width + x;
        x += n;
        return out;
    };

    for (;;) {
        const std::uint8_t* pair = stream.take(2, layout, y);
        const std::size_t count = pair[0];
        const std::uint8_t value = pair[1];
        if (count > 0) {
            std::uint32_t* out = row(count);
            if (four) {
                const std::uint32_t both[2] = {colours[value >> 4], colours[value & 0xF]};
                for (std::size_t i = 0; i < count; ++i) out[i] = both[i & 1];
            } else {
                std::fill(out, out + count, colours[value]);
            }
            continue;
        }
        switch (value) {
            case EndOfLine:
                // May step just past the top row; nothing can be painted there.
                if (y >= height) outside();
                x = 0;
                ++y;
                break;
            case EndOfBitmap:
                return;
            case Delta: {
                const std::uint8_t* move = stream.take(2, layout, y);
                x += move[0];
                y += move[1];
                if (x > width || y >= height) outside();
                break;
            }
            default: {
                // Absolute run: `value` literal pixels, padded to a 2-byte boundary.
                const std::size_t n = value;
                const std::size_t bytes = four ? (n + 1) / 2 : n;
                const std::uint8_t* literal = stream.take(bytes, layout, y);
                stream.skip(bytes & 1);
                std::uint32_t* out = row(n);
                if (four) {
                    for (std::size_t i = 0; i < n; ++i)
                        out[i] = colours[(i & 1) ? literal[i / 2] & 0xF : literal[i / 2] >> 4];
                } else {
                    for (std::size_t i = 0; i < n; ++i) out[i] = colours[literal[i]];
                }
                break;
            }
        }
    }
}

}  // namespace quintarel::bmp
