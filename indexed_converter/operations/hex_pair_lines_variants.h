#pragma once
// hexPairLines' variants, one per instruction set (see vector_level.h),
// each writing the bytes of the plain one. A variant this build has not is
// null.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hex_pair_lines.h"
#include "vector_level.h"

namespace quintarel {

using HexPairLines = char* (*)(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                               std::uint8_t addend, std::string_view lineEnd, char* out);

char* hexPairLinesPlain(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                        std::uint8_t addend, std::string_view lineEnd, char* out);
// `n` numbers without "Data " or the line's end, as the plain lines hold them.
char* hexPairsOneByOne(const std::uint8_t* slots, std::size_t n, std::uint8_t addend, char* p);

#if defined(QUINTAREL_X86_VECTORS)
char* hexPairLinesAvx2(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                       std::uint8_t addend, std::string_view lineEnd, char* out);
#else
inline constexpr HexPairLines hexPairLinesAvx2 = nullptr;
#endif

}  // namespace quintarel
