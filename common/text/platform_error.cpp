#include "platform_error.h"

namespace quintarel {

std::string withClosingPeriod(std::string_view message) {
    std::string out(message);
    // In UTF-8 the last byte of a multi-byte character is >= 0x80, so comparing
    // the last byte orders it after "." just as the character itself is.
    if (!out.empty() && static_cast<unsigned char>(out.back()) > '.') out += '.';
    return out;
}

}  // namespace quintarel
