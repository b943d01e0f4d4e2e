#pragma once
// The hexadecimal data lines of a direct listing: four digits a pixel, 16
// pixels a line. Built plain and for each instruction set (see
// vector_level.h), the widest in use picked at each call.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "colour_word.h"
#include "data_line_writer.h"
#include "listing_vocabulary.h"

namespace quintarel {

// 16 four-digit words pass 62 characters, so every line but the last holds
// 16 pixels.
inline constexpr std::size_t WordsPerLine = DataLineWriter::FullPending / ColourWordDigits + 1;

// `lines` lines of the pixels at `from`, `left` of them in all from there,
// with the words `options` give, at `p`; returns their end.
char* directHexLines(const ListingOptions& options, const std::uint32_t* from, std::size_t left,
                     std::size_t lines, std::string_view lineEnd, char* p);

}  // namespace quintarel
