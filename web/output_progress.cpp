/*
 * Both stream overrides append to the kept string and call count, which tallies only complete
 * lines added since its last pass, refreshes the byte total and the BMP size, and hands the
 * running totals to the report callback.
 */
#include "output_progress.h"

#include <algorithm>
#include <string_view>

namespace quintarel::web {

std::streamsize CountingOutput::xsputn(const char* bytes, std::streamsize count) {
    text_.append(bytes, static_cast<std::size_t>(count));
    this->count();
    return count;
}

CountingOutput::int_type CountingOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    text_ += traits_type::to_char_type(c);
    count();
    return c;
}

void CountingOutput::count() {
    const std::string_view text = text_;
    // Whole lines only: a line's end may come with the next piece.
    for (auto end = text.find('\n', countedTo_); end != std::string_view::npos;
         end = text.find('\n', countedTo_)) {
        const auto line = text.substr(countedTo_, end - countedTo_);
        countedTo_ = end + 1;
        if (!line.starts_with("Data ")) continue;
        const auto values = line.substr(5);
        // For example "Data 12,34,56" has two commas, so three values; "Data 0a1b" has none, so
        // its four characters count as digits.
        const auto commas = static_cast<std::size_t>(std::count(values.begin(), values.end(), ','));
        if (commas > 0)
            counted_.separated += commas + 1;
        else
            counted_.digits += values.size();
    }
    counted_.bytes = text_.size();
    // The size is read once, lowest byte first, from header bytes 2 to 5; before six bytes arrive
    // the check repeats with each piece.
    if (counted_.fileBytes == 0 && text_.size() >= 6 && text_[0] == 'B' && text_[1] == 'M') {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(text_[i]));
        };
        counted_.fileBytes = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    }
    if (report_) report_(counted_);
}

}  // namespace quintarel::web
