/*
 * Turns one stored row of uncompressed pixel data into 0x00BBGGRR pixels. Channel precomputes, for
 * each bit-field mask, a table from the masked value to its widened byte already shifted into
 * place, so a pixel is built by OR-ing a few lookups. RowDecoder builds those channels once from
 * the layout; each call dispatches on the encoding and then applies the colour-key rule of
 * transparentAs.
 */
#include "bmp_row_decoder.h"

#include <bit>
#include <cstddef>

#include "bmp_rgb24.h"
#include "little_endian.h"

namespace quintarel::bmp {

Channel::Channel(std::uint32_t mask, unsigned place) {
    // With mask 0, valueMask_ stays 0 and widen_ stays all zero, so the channel yields 0 for every
    // pixel.
    if (mask == 0) return;  // a channel the layout does not have
    shift_ = static_cast<unsigned>(std::countr_zero(mask));
    unsigned bits = static_cast<unsigned>(std::popcount(mask));
    // A 10-bit mask 0x3FF gives shift 2 and 8 bits, so the low 2 bits are dropped.
    if (bits > 8) {  // keep the top 8 bits
        shift_ += bits - 8;
        bits = 8;
    }
    valueMask_ = (1u << bits) - 1;
    // Narrow channels widen by repeating their bits: 5-bit 31 is 255.
    for (unsigned v = 0; v <= valueMask_; ++v) {
        unsigned wide = 0;
        // Copies of v are laid from bit 8 - bits downward until all 8 bits are filled: for 5 bits,
        // 31 << 3 is 248 and 31 >> 2 is 7, giving 255.
        for (int at = 8 - static_cast<int>(bits); at > -static_cast<int>(bits);
             at -= static_cast<int>(bits))
            wide |= at >= 0 ? v << at : v >> -at;
        widen_[v] = static_cast<std::uint32_t>(wide & 0xFF) << place;
    }
}

// readsAlpha_ is set only for bit fields with an alpha mask under a rule that reads alpha;
// otherwise alpha_ gets mask 0 and reads as 0.
RowDecoder::RowDecoder(const Layout& layout, AlphaRule transparentAs)
    : layout_(layout),
      transparentAs_(transparentAs),
      readsAlpha_(layout.encoding == Encoding::BitFields && layout.alphaMask != 0 &&
                  transparentAs.readsAlpha()),
      red_(layout.encoding == Encoding::BitFields ? layout.masks[0] : 0, 0),
      green_(layout.encoding == Encoding::BitFields ? layout.masks[1] : 0, 8),
      blue_(layout.encoding == Encoding::BitFields ? layout.masks[2] : 0, 16),
      alpha_(readsAlpha_ ? layout.alphaMask : 0, 0) {}  // widened to 0-255 like the colours

// After decoding, pixels equal to ClearPixel are left alone; every other pixel goes through the
// key rule with full alpha 255.
void RowDecoder::operator()(const std::uint8_t* source, std::uint32_t* out) const {
    switch (layout_.encoding) {
        case Encoding::Indexed:
            indexed(source, out);
            break;
        case Encoding::BitFields:
            bitFields(source, out);
            break;
        case Encoding::Rgb24:
        case Encoding::Rle8:
        case Encoding::Rle4:
            rgb24(source, out);
            break;
    }
    // Key colours make pixels transparent in a bitmap without alpha too.
    if (transparentAs_.keysColours())
        for (std::size_t x = 0; x < static_cast<std::size_t>(layout_.width); ++x)
            if (out[x] != static_cast<std::uint32_t>(ClearPixel))
                out[x] = transparentAs_.pixel(out[x], 255);
}

void RowDecoder::indexed(const std::uint8_t* source, std::uint32_t* out) const {
    const auto& colours = layout_.colours;
    const unsigned bits = layout_.bitsPerPixel;
    const unsigned indexMask = (1u << bits) - 1;
    const auto width = static_cast<std::size_t>(layout_.width);
    if (bits == 8) {
        for (std::size_t x = 0; x < width; ++x) out[x] = colours[source[x]];
        return;
    }
    for (std::size_t x = 0; x < width; ++x) {
        // Pixels fill each byte from its most significant bit.
        const std::size_t bit = x * bits;
        // For 4 bits, x 0 has shift 4 (the high nibble) and x 1 has shift 0; for 1 bit, x 3 has
        // shift 4.
        const unsigned shift = 8 - bits - static_cast<unsigned>(bit & 7);
        out[x] = colours[(source[bit >> 3] >> shift) & indexMask];
    }
}

void RowDecoder::bitFields(const std::uint8_t* source, std::uint32_t* out) const {
    const auto width = static_cast<std::size_t>(layout_.width);
    const bool wide = layout_.bitsPerPixel == 32;
    // Without alpha, the 32-bit and 16-bit reads get separate loops, so the width test is made
    // once per row rather than once per pixel.
    if (!readsAlpha_) {
        if (wide) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = readU32(source + 4 * x);
                out[x] = red_(p) | green_(p) | blue_(p);
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = readU16(source + 2 * x);
                out[x] = red_(p) | green_(p) | blue_(p);
            }
        }
        return;
    }
    for (std::size_t x = 0; x < width; ++x) {
        // alpha_ sits at place 0, so it hands the rule the widened 0-255 alpha alongside the
        // colour.
        const std::uint32_t p = wide ? readU32(source + 4 * x) : readU16(source + 2 * x);
        out[x] = transparentAs_.pixel(red_(p) | green_(p) | blue_(p), alpha_(p));
    }
}

void RowDecoder::rgb24(const std::uint8_t* source, std::uint32_t* out) const {
    rgb24Row(source, out, static_cast<std::size_t>(layout_.width));
}

}  // namespace quintarel::bmp
