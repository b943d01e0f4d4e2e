/*
 * Appends a 32-bit value as text: signed decimal through std::to_chars, or upper-case hexadecimal
 * of its unsigned bit pattern, zero-filled to minDigits and never more than eight digits.
 */
#include "number_text.h"

#include <charconv>

namespace quintarel {

void appendNumberText(std::string& out, std::int32_t value, int minDigits, bool hexadecimal) {
    char buffer[16];
    char* end;
    if (hexadecimal) {
        static constexpr char Digits[] = "0123456789ABCDEF";
        auto u = static_cast<std::uint32_t>(value);
        int count = 1;
        while (count < 8 && (u >> (4 * count)) != 0) ++count;
        // Example: 0x2A with minDigits 4 counts 2 digits, is raised to 4 and writes 002A.
        if (count < minDigits) count = minDigits > 8 ? 8 : minDigits;
        end = buffer + count;
        for (char* p = end; p != buffer; u >>= 4) *--p = Digits[u & 0xFu];
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    }
    out.append(buffer, end);
}

}  // namespace quintarel
