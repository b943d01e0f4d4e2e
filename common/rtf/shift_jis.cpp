/*
 * Counts the bytes a UTF-8 text would take in Shift-JIS, one or two for each code point.
 */
#include "shift_jis.h"

#include "utf8.h"

namespace quintarel {

std::size_t shiftJisLength(std::string_view utf8) {
    std::size_t bytes = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, pos);
        // For example, "ｶ" (U+FF76) counts one byte and "日" counts two.
        const bool single = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
        bytes += single ? 1 : 2;
    }
    return bytes;
}

}  // namespace quintarel
