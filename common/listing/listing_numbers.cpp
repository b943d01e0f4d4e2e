#include "listing_numbers.h"

#include <algorithm>
#include <array>

#include "listing_vocabulary.h"
#include "messages.h"

namespace quintarel {

namespace {

// The word without its blank: a bare "Data" or "Rem" line counts too.
constexpr std::string_view DataWord = DataPrefix.substr(0, DataPrefix.size() - 1);
constexpr std::string_view RemWord = RemPrefix.substr(0, RemPrefix.size() - 1);

constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Each byte's digit value; a byte that is no hexadecimal digit has bits
// above the lowest four, so that one test over a word's digits finds it.
constexpr auto HexTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int d = hexValue(static_cast<char>(c));
        table[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(d < 0 ? 0x100 : d);
    }
    return table;
}();

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the numbers of a "Data " line begin.
std::size_t payloadStart(std::string_view text) {
    return text.size() >= DataPrefix.size() ? DataPrefix.size() : text.size();
}

}  // namespace

bool isDataLine(std::string_view text) { return text == DataWord || text.starts_with(DataPrefix); }

bool isRemLine(std::string_view text) { return text == RemWord || text.starts_with(RemPrefix); }

SectionNumbers::SectionNumbers(ListingLineFeed& lines, NumberForm form, std::int64_t low,
                               std::int64_t high)
    : lines_(lines), form_(form), low_(low), high_(high) {
    atEnd_ = !lines_.next(line_);
    pos_ = atEnd_ ? 0 : payloadStart(line_.text);
}

void SectionNumbers::fail(messages::Text text, std::size_t at) const {
    const ListingPlace place{line_.number, at + 1};
    if (form_ != NumberForm::HexPixel) throwListingFault(place, text);
    if (high_ >= 0 && low_ < 0) throwListingFault(place, messages::ListingNotHexPixelEither);
    throwListingFault(place, text, {high_ < 0 ? "8" : "2"});
}

bool SectionNumbers::toText() {
    while (!atEnd_) {
        if (!hexadecimal())
            while (pos_ < text().size() && isBlank(text()[pos_])) ++pos_;
        if (pos_ < text().size()) return true;
        atEnd_ = !lines_.next(line_);
        if (!atEnd_) pos_ = payloadStart(text());
        afterNumberOnThisLine_ = false;
    }
    return false;
}

std::optional<std::int64_t> SectionNumbers::next() {
    return hexadecimal() ? nextHex() : nextDecimal();
}

std::optional<std::int64_t> SectionNumbers::nextHex() {
    if (!toText()) return std::nullopt;
    const std::string_view t = text();
    std::size_t digits = 4;
    if (form_ == NumberForm::HexPixel) {
        // Negative numbers take 8 digits, the others 2. With both in range,
        // the negative ones are FFFFFF01 to FFFFFFFF, and no number of 2
        // digits is FF, since the range spans at most 256 numbers.
        if (high_ < 0)
            digits = 8;
        else if (low_ >= 0)
            digits = 2;
        else
            digits = t.size() - pos_ >= 2 && hexValue(t[pos_]) == 15 && hexValue(t[pos_ + 1]) == 15
                         ? 8
                         : 2;
    }
    const messages::Text templ =
        form_ == NumberForm::HexPixel ? messages::ListingNotHexPixel : messages::ListingNotHexWord;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int d = pos_ + i < t.size() ? hexValue(t[pos_ + i]) : -1;
        if (d < 0) fail(templ, pos_);
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    place_ = {line_.number, pos_ + 1};
    pos_ += digits;
    if (form_ == NumberForm::HexPixel && digits == 8) return static_cast<std::int32_t>(value);
    return value;
}

std::size_t SectionNumbers::nextHexWords(std::uint16_t* out, std::size_t most) {
    if (form_ != NumberForm::HexColourWord || !toText()) return 0;
    const std::string_view t = text();
    const std::size_t count = std::min(most, (t.size() - pos_) / 4);
    const auto* digits = reinterpret_cast<const unsigned char*>(t.data() + pos_);
    std::size_t i = 0;
    for (; i < count; ++i, digits += 4) {
        const unsigned a = HexTable[digits[0]];
        const unsigned b = HexTable[digits[1]];
        const unsigned c = HexTable[digits[2]];
        const unsigned d = HexTable[digits[3]];
        if ((a | b | c | d) > 0xF) break;  // next() names the place
        out[i] = static_cast<std::uint16_t>(a << 12 | b << 8 | c << 4 | d);
    }
    if (i > 0) {
        place_ = {line_.number, pos_ + 1};
        pos_ += 4 * i;
    }
    return i;
}

std::optional<std::int64_t> SectionNumbers::nextDecimal() {
    for (;;) {
        // A "," may close the section, as a table section's does.
        if (!toText()) return std::nullopt;
        const std::string_view t = text();
        if (t[pos_] != ',') break;
        if (!afterNumber_) fail(messages::ListingNotDecimal, pos_);  // an empty field
        afterNumber_ = false;
        ++pos_;
    }
    const std::string_view t = text();
    // Two numbers on one line need a "," between them; a line break
    // between them is enough.
    if (afterNumber_ && afterNumberOnThisLine_) fail(messages::ListingNotDecimal, pos_);
    const std::size_t start = pos_;
    bool negative = false;
    if (form_ == NumberForm::DecimalPixel && t[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    std::int64_t value = 0;
    const std::size_t firstDigit = pos_;
    while (pos_ < t.size() && t[pos_] >= '0' && t[pos_] <= '9') {
        if (value > (std::int64_t{1} << 40)) fail(messages::ListingNotDecimal, start);
        value = value * 10 + (t[pos_] - '0');
        ++pos_;
    }
    if (pos_ == firstDigit) fail(messages::ListingNotDecimal, start);
    if (pos_ < t.size() && t[pos_] != ',' && !isBlank(t[pos_]))
        fail(messages::ListingNotDecimal, start);
    if (negative) value = -value;
    if (form_ == NumberForm::DecimalColourWord && value > 0xFFFF)
        fail(messages::ListingNotColourWord, start);
    if (value < INT32_MIN || value > INT32_MAX) fail(messages::ListingNotDecimal, start);
    afterNumber_ = true;
    afterNumberOnThisLine_ = true;
    place_ = {line_.number, start + 1};
    return value;
}

}  // namespace quintarel
