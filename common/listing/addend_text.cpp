/*
 * Reads the addend field. parseAddendText skips leading spaces, then reads hexadecimal after "$"
 * and signed decimal otherwise, and gives no value for any other text. addendOf turns that missing
 * value into a thrown PlatformError.
 */
#include "addend_text.h"

#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        // Leading zeros are not counted, so "$000000001" passes while nine significant digits
        // fail. The 32-bit pattern is then reinterpreted, so "$FFFFFFFF" gives -1.
        if (significant == 0 && d == 0) continue;
        if (++significant > 8) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The most negative 32-bit value is out of range too, so one limit serves both signs.
    constexpr std::int64_t Limit = 2147483647;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound is checked after every digit, so the 64-bit sum cannot overflow, and
        // "-2147483648" is refused.
        if (value > Limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> parseAddendText(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    // Empty or all-space text gives no value.
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    if (text.front() == '$') return parseHex(text.substr(1));
    return parseDecimal(text);
}

std::int32_t addendOf(std::string_view text) {
    if (const auto addend = parseAddendText(text)) return *addend;
    throw PlatformError(messages::NotAnInteger, text);
}

}  // namespace quintarel
