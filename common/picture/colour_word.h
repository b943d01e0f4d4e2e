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

// The bit that marks sprite data: a word 0 is then transparent.
inline constexpr ColourWord ColourWordSpriteFlag = 0x8000;

// Every pixel's word is decided here. ClearPixel is transparent sprite data:
// word 0, whatever the options.
inline ColourWord makeColourWord(PixelColour c, const ListingOptions& options) {
    if (c == ClearPixel) return 0;
    const auto u = static_cast<std::uint32_t>(c);
    const std::uint32_t r5 = (u & 0xFFu) >> 3;
    const std::uint32_t g5 = ((u >> 8) & 0xFFu) >> 3;
    const std::uint32_t b5 = ((u >> 16) & 0xFFu) >> 3;
    std::uint32_t w = r5 | (g5 << 5) | (b5 << 10);
    if (options.sprite) w |= ColourWordSpriteFlag;
    // Both can only match with the sprite flag set.
    if (options.whiteTransparent && w == 0xFFFFu) w = 0;
    if (options.blackTransparent && w == ColourWordSpriteFlag) w = 0;
    return static_cast<ColourWord>(w);
}

// The colour a word stands for, the inverse of makeColourWord: each 5-bit
// channel v becomes v * 8, as the 32768-colour reduction holds it. The
// sprite flag is not a colour.
inline PixelColour colourOfWord(ColourWord word) {
    const std::uint32_t r = word & 0x1Fu, g = (word >> 5) & 0x1Fu, b = (word >> 10) & 0x1Fu;
    return static_cast<PixelColour>(r << 3 | g << 11 | b << 19);
}

// Sprite data needs a width that is a multiple of 8.
inline bool spriteWidthFits(const PictureSize& size, const ListingOptions& options) {
    return !options.sprite || size.PictureWidth % 8 == 0;
}

}  // namespace quintarel
