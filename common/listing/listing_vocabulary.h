#pragma once
// The words of the listing format, shared by the writers of both listings
// and by the reader: the line texts, the number widths, the sprite flag and
// the size of the colour table.
//
//   direct:  Data W,H / Data word,word,... (every pixel's colour word)
//   indexed: Rem BMP Size Data... / Data W,H,COUNT,ADDEND / Rem Pallet Data /
//            Data word,... (COUNT words) / Rem BMP Data / Data number,...

#include <string_view>

#include "colour_word.h"

namespace quintarel {

// Every line of numbers begins so; a line of remarks begins "Rem ".
inline constexpr std::string_view DataPrefix = "Data ";
inline constexpr std::string_view RemPrefix = "Rem ";

// The remark lines of the indexed listing, in order.
inline constexpr std::string_view IndexedSizeRem =
    "Rem BMP Size Data X,Y & No of color & Added No.";
inline constexpr std::string_view ColourTableRem = "Rem Pallet Data";
inline constexpr std::string_view PixelNumbersRem = "Rem BMP Data";

// Colour words are written with at least 4 hexadecimal digits, pixel numbers with 2.
inline constexpr int ColourWordDigits = 4;
inline constexpr int PixelNumberDigits = 2;

// The bit of a colour word that marks sprite data (see colour_word.h).
inline constexpr ColourWord SpriteFlag = ColourWordSpriteFlag;

// The most colours an indexed listing's table holds; pixel numbers, addend
// included, stay below it.
inline constexpr int ColourTableSize = 256;

}  // namespace quintarel
