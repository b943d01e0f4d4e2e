#pragma once
// A listing read back into the picture it lists: the direct listing (a size
// line, then every pixel's colour word) or the indexed listing (size, count
// and addend, the colour table, then every pixel's number), hexadecimal or
// decimal, as plain text or as the RTF document the programs save.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "colour_word.h"
#include "listing_bytes.h"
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

struct ListingReadOptions {
    // Taken as sprite data whatever its words hold: every word 0 is then transparent.
    bool spriteData = false;
    // The `transparent` flags are kept; without them it stays empty.
    bool transparentFlags = true;
    // With spriteData: the colour every word 0 is written in, instead of black.
    std::optional<PixelColour> transparentColour;
};

class ListingLineSource;

// The same from lines handed out one at a time, read twice over: first how
// the listing is laid out, then its numbers, which go straight into the
// picture. The faults and the picture are those of the listing read whole.
ListingPicture readListing(ListingLineSource& lines, const ListingReadOptions& options);

// The same from bytes read in pieces: a listing of plain text costs its
// picture's pixels and a few of its lines, never its whole text (an RTF
// document is held whole, with its text). Lines longer than any listing
// holds are refused, and bytes whose first line is no listing's are refused
// after that line.
ListingPicture readListing(ListingBytes& bytes, const ListingReadOptions& options);

}  // namespace quintarel
