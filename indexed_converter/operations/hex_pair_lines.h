#pragma once
// The usual data lines of an indexed listing, straight from the census's
// slot bytes: every pixel number two hexadecimal digits (slot less one,
// plus an addend), 32 of them a line. Vector instructions make a line at a
// time where the processor has them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "number_text_tables.h"

namespace quintarel {

inline constexpr std::size_t HexPairsPerLine = 32;

// The addend a with which every text i of `texts` is the two digits of
// (i + a) mod 256, so that hexPairLines writes what the texts say; none
// where the texts are otherwise.
std::optional<std::uint8_t> hexPairAddend(const NumberTexts& texts);

// Lines of `slots[i] + addend` (mod 256) as two upper-case hexadecimal
// digits each, "Data " before and `lineEnd` after every line: `lines`
// lines, the last shorter where `count` pixels end first. Written at
// `out`; returns their end.
char* hexPairLines(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                   std::uint8_t addend, std::string_view lineEnd, char* out);

}  // namespace quintarel
