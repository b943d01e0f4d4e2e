#pragma once
// A listing read back into the picture it lists: the direct listing (a size
// line, then every pixel's colour word) or the indexed listing (size, count
// and addend, the colour table, then every pixel's number), hexadecimal or
// decimal, as plain text or as the RTF document the programs save.

#include <cstdint>
#include <string_view>
#include <vector>

#include "colour_word.h"
#include "working_picture.h"

namespace quintarel {

enum class ListingKind { Direct, Indexed };

struct ListingPicture {
    ListingKind kind = ListingKind::Direct;
    bool hexadecimal = true;
    // Some colour word carries the sprite flag; a word 0 is then transparent.
    bool sprite = false;
    WorkingPicture picture;  // a bitmap of the listed size
    // Sprite data only: 1 for each pixel, in buffer order, whose colour word
    // is 0 (its colour is black); empty otherwise.
    std::vector<std::uint8_t> transparent;
};

// The colour a word stands for: each 5-bit channel v becomes v * 8, as the
// 32768-colour reduction holds it. The sprite flag is not a colour.
inline PixelColour colourOfWord(ColourWord word) {
    const std::uint32_t r = word & 0x1Fu, g = (word >> 5) & 0x1Fu, b = (word >> 10) & 0x1Fu;
    return static_cast<PixelColour>(r << 3 | g << 11 | b << 19);
}

// Reads a listing from a file's bytes: an RTF document when they begin
// "{\rtf", plain text otherwise. Accepts CR LF line ends, a missing last
// line end, trailing blanks and blank lines, lower-case hexadecimal digits.
// Throws ListingFault naming the line (and column) of the first fault, or
// PlatformError(RtfUnbalanced); the size is checked before any pixel memory
// is taken.
ListingPicture readListing(std::string_view bytes);

}  // namespace quintarel
