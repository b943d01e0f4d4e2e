#pragma once
// The 16-bit colour word: 5 bits each of red, green and blue, and a flag bit
// that marks sprite data.

#include <cstdint>

#include "working_picture.h"

namespace quintarel {

// The four options of the listing, read from the check boxes each time.
struct ListingOptions {
    bool hexadecimal = true;
    bool sprite = true;
    bool whiteTransparent = false;
    bool blackTransparent = false;
};

using ColourWord = std::uint16_t;

inline ColourWord makeColourWord(PixelColour c, const ListingOptions& options) {
    const auto u = static_cast<std::uint32_t>(c);
    const std::uint32_t r5 = (u & 0xFFu) >> 3;
    const std::uint32_t g5 = ((u >> 8) & 0xFFu) >> 3;
    const std::uint32_t b5 = ((u >> 16) & 0xFFu) >> 3;
    std::uint32_t w = r5 | (g5 << 5) | (b5 << 10);
    if (options.sprite) w |= 0x8000u;
    // Both can only match with the sprite flag set.
    if (options.whiteTransparent && w == 0xFFFFu) w = 0;
    if (options.blackTransparent && w == 0x8000u) w = 0;
    return static_cast<ColourWord>(w);
}

// Sprite data needs a width that is a multiple of 8.
inline bool spriteWidthFits(const PictureSize& size, const ListingOptions& options) {
    return !options.sprite || size.PictureWidth % 8 == 0;
}

}  // namespace quintarel
