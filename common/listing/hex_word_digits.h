#pragma once
// The four hexadecimal digits of a 16-bit word, "0"-"9" and "A"-"F", made
// by arithmetic on all four at once: no table to miss in the cache, and a
// loop of them is turned into vector instructions.

#include <bit>
#include <cstdint>

namespace quintarel {

// The digits' four bytes in the order they are written (as stored by memcpy).
constexpr std::uint32_t hexWordDigits(std::uint32_t word) {
    // One nibble a byte, the most significant first in memory.
    const std::uint32_t nibbles = std::endian::native == std::endian::little
                                      ? ((word >> 12) & 0xFu) | ((word >> 8) & 0xFu) << 8 |
                                            ((word >> 4) & 0xFu) << 16 | (word & 0xFu) << 24
                                      : (word & 0xFu) | ((word >> 4) & 0xFu) << 8 |
                                            ((word >> 8) & 0xFu) << 16 |
                                            ((word >> 12) & 0xFu) << 24;
    // 1 in each byte whose nibble is 10 or more: 7 more takes "9" + 1 to "A".
    const std::uint32_t letters = ((nibbles + 0x06060606u) >> 4) & 0x01010101u;
    return nibbles + 0x30303030u + letters * 7;
}

}  // namespace quintarel
