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

// Reads a listing from a file's bytes: an RTF document when they begin
// "{\rtf", plain text otherwise. Accepts CR LF line ends, a missing last
// line end, trailing blanks and blank lines, lower-case hexadecimal digits.
// Throws a listing fault naming the line (and column) of the first fault, or
// PlatformError(RtfUnbalanced); the size is checked before any pixel memory
// is taken. With `spriteData` the listing is taken as sprite data whatever
// its words hold: every word 0 is then transparent.
ListingPicture readListing(std::string_view bytes, bool spriteData = false);

}  // namespace quintarel
