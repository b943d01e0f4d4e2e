#pragma once
// Building BMP files byte by byte in tests, so that each test shows the exact
// layout it feeds the reader.

#include <cstdint>
#include <optional>
#include <vector>

namespace quintarel::testing {

// Little-endian fields appended one after another.
class ByteBuilder {
  public:
    ByteBuilder& u8(std::uint32_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ByteBuilder& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    ByteBuilder& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    ByteBuilder& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    ByteBuilder& zeros(std::size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    ByteBuilder& append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// A copy of `bytes` with the 32-bit field at `at` replaced: for damaging a
// file in one place.
inline std::vector<std::uint8_t> patchedU32(std::vector<std::uint8_t> bytes, std::size_t at,
                                            std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    return bytes;
}

// Pixel values packed into rows in the order given, each padded to 4 bytes.
// Values narrower than a byte fill it from its most significant bit; wider
// ones are little-endian, so a 24-bit 0xRRGGBB is stored blue, green, red.
inline std::vector<std::uint8_t> packRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                          unsigned bitsPerPixel) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        const std::size_t rowBytes = (row.size() * bitsPerPixel + 31) / 32 * 4;
        std::vector<std::uint8_t> packed;
        if (bitsPerPixel < 8) {
            packed.resize(rowBytes);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * bitsPerPixel;
                packed[bit / 8] |=
                    static_cast<std::uint8_t>(row[x] << (8 - bitsPerPixel - bit % 8));
            }
        } else {
            // Appended byte by byte, then padded to the row's four-byte end.
            for (const std::uint32_t value : row)
                for (unsigned b = 0; b < bitsPerPixel / 8; ++b)
                    packed.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
            packed.resize(rowBytes);
        }
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// The fields of a BMP file; what is left out takes the usual value.
struct BmpFields {
    std::uint32_t headerSize = 40;  // 12, 16 and 64 write OS/2 headers
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;    // inside a header of 52 bytes or more, else right after it
    std::vector<std::uint32_t> palette;  // 0xRRGGBB; 3 bytes each after a 12-byte header, else 4
    std::vector<std::uint8_t> pixels;    // stored as given
    std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
};

inline std::vector<std::uint8_t> buildBmp(const BmpFields& f) {
    ByteBuilder info;
    info.u32(f.headerSize);
    if (f.headerSize == 12) {
        info.u16(static_cast<std::uint32_t>(f.width)).u16(static_cast<std::uint32_t>(f.height));
        info.u16(f.planes).u16(f.bitCount);
    } else {
        info.i32(f.width).i32(f.height).u16(f.planes).u16(f.bitCount);
        if (f.headerSize >= 40) {
            info.u32(f.compression).u32(static_cast<std::uint32_t>(f.pixels.size()));
            info.u32(3780).u32(3780).u32(f.coloursUsed).u32(0);
        }
    }
    const bool masksInside = f.headerSize >= 52 && f.headerSize != 64;
    if (masksInside)
        for (std::size_t i = 0; i < f.masks.size() && info.size() < f.headerSize; ++i)
            info.u32(f.masks[i]);
    if (info.size() < f.headerSize) info.zeros(f.headerSize - info.size());

    ByteBuilder table;
    if (!masksInside)
        for (std::uint32_t m : f.masks) table.u32(m);
    for (std::uint32_t c : f.palette) {
        table.u8(c).u8(c >> 8).u8(c >> 16);  // blue, green, red
        if (f.headerSize != 12) table.u8(0);
    }

    const std::uint32_t natural = static_cast<std::uint32_t>(14 + info.size() + table.size());
    const std::uint32_t offset = f.pixelOffset.value_or(natural);
    ByteBuilder file;
    file.u8('B')
        .u8('M')
        .u32(static_cast<std::uint32_t>(natural + f.pixels.size()))
        .u32(0)
        .u32(offset);
    file.append(info.bytes()).append(table.bytes());
    if (offset > file.size()) file.zeros(offset - file.size());
    file.append(f.pixels);
    return file.bytes();
}

}  // namespace quintarel::testing
