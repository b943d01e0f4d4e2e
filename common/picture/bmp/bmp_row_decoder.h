#pragma once
// One stored row of an uncompressed bitmap as pixels (0x00BBGGRR): palette
// indices, bit fields (alpha read as the rule says) or 24-bit colour.

#include <array>
#include <cstdint>

#include "bmp_layout.h"
#include "transparent_as.h"

namespace quintarel::bmp {

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
  public:
    Channel(std::uint32_t mask, unsigned place);
    std::uint32_t operator()(std::uint32_t pixel) const {
        return widen_[(pixel >> shift_) & valueMask_];
    }

  private:
    unsigned shift_ = 0;
    unsigned valueMask_ = 0;
    std::array<std::uint32_t, 256> widen_{};
};

class RowDecoder {
  public:
    // `layout` is uncompressed (not Rle8 or Rle4) and outlives the decoder.
    RowDecoder(const Layout& layout, AlphaRule transparentAs);
    // Decodes the stored row at `source` into layout.width pixels at `out`.
    void operator()(const std::uint8_t* source, std::uint32_t* out) const;

  private:
    void indexed(const std::uint8_t* source, std::uint32_t* out) const;
    void bitFields(const std::uint8_t* source, std::uint32_t* out) const;
    void rgb24(const std::uint8_t* source, std::uint32_t* out) const;

    const Layout& layout_;
    AlphaRule transparentAs_;
    bool readsAlpha_;
    Channel red_;
    Channel green_;
    Channel blue_;
    Channel alpha_;
};

}  // namespace quintarel::bmp
