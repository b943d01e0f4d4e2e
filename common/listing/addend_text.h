#pragma once
// The colour-number addend as typed in its field: which texts are integers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintarel {

// Leading blanks (spaces only), then either an optional "+" or "-" and
// decimal digits from -2147483647 to 2147483647, or "$" and one to eight
// significant hexadecimal digits taken as a 32-bit pattern ("$FFFFFFFF" is
// -1). Leading zeros are fine; nothing may follow, not even a blank.
std::optional<std::int32_t> parseAddendText(std::string_view text);

// The addend, or PlatformError "'<text>' は整数ではありません" when the
// text is not an integer.
std::int32_t addendOf(std::string_view text);

}  // namespace quintarel
