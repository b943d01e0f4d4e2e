#pragma once
// Numbers as the listing writes them: signed decimal, or upper-case
// hexadecimal of the unsigned 32-bit pattern, left-filled with "0".

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace quintarel {

// The longest number text: "-2147483648".
inline constexpr int MaxNumberTextLength = 11;

void appendNumberText(std::string& out, std::int32_t value, int minDigits, bool hexadecimal);

// Writes the text at `out`, which has room for MaxNumberTextLength
// characters, and returns its end. Hexadecimal fills to at most 8 digits.

namespace detail {
inline constexpr char HexDigits[] = "0123456789ABCDEF";
// "00" to "FF": two digits at a time halves the work of the hot path.
struct HexPairs {
    char pairs[256][2];
    constexpr HexPairs() : pairs() {
        for (int i = 0; i < 256; ++i)
            pairs[i][0] = HexDigits[i >> 4], pairs[i][1] = HexDigits[i & 0xF];
    }
};
inline constexpr HexPairs Hex{};
}  // namespace detail

inline char* writeNumberText(char* out, std::int32_t value, int minDigits, bool hexadecimal) {
    if (!hexadecimal) return std::to_chars(out, out + MaxNumberTextLength, value).ptr;
    auto u = static_cast<std::uint32_t>(value);
    int count = u == 0 ? 1 : (std::bit_width(u) + 3) / 4;
    if (count < minDigits) count = minDigits > 8 ? 8 : minDigits;
    char* const end = out + count;
    char* p = end;
    for (; p - out >= 2; u >>= 8) {
        p -= 2;
        p[0] = detail::Hex.pairs[u & 0xFF][0];
        p[1] = detail::Hex.pairs[u & 0xFF][1];
    }
    if (p != out) *--p = detail::Hex.pairs[u & 0xF][1];
    return end;
}

inline std::string numberText(std::int32_t value, int minDigits, bool hexadecimal) {
    std::string out;
    appendNumberText(out, value, minDigits, hexadecimal);
    return out;
}

}  // namespace quintarel
