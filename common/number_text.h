#pragma once
// Numbers as the listing writes them: signed decimal, or upper-case
// hexadecimal of the unsigned 32-bit pattern, left-filled with "0".

#include <cstdint>
#include <string>

namespace quintarel {

// Colour words are written with at least 4 hexadecimal digits, pixel numbers with 2.
inline constexpr int ColourWordDigits = 4;
inline constexpr int PixelNumberDigits = 2;

void appendNumberText(std::string& out, std::int32_t value, int minDigits, bool hexadecimal);

inline std::string numberText(std::int32_t value, int minDigits, bool hexadecimal) {
    std::string out;
    appendNumberText(out, value, minDigits, hexadecimal);
    return out;
}

}  // namespace quintarel
