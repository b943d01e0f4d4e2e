/*
 * Appends a number's text by writing it into a stack buffer, then copying it.
 */
#include "number_text.h"

namespace quintarel {

void appendNumberText(std::string& out, std::int32_t value, int minDigits, bool hexadecimal) {
    char buffer[MaxNumberTextLength + 1];
    out.append(buffer, writeNumberText(buffer, value, minDigits, hexadecimal));
}

}  // namespace quintarel
