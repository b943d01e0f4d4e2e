#pragma once
// Lengths as the Japanese Windows code page (Shift-JIS) counts them.

#include <cstddef>
#include <string_view>

namespace quintarel {

// Bytes of a UTF-8 text in Shift-JIS: ASCII and half-width katakana take one,
// every other character two.
std::size_t shiftJisLength(std::string_view utf8);

}  // namespace quintarel
