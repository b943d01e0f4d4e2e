#include "output_progress.h"

#include <algorithm>

namespace quintarel::web {

std::streamsize CountingOutput::xsputn(const char* bytes, std::streamsize count) {
    const std::size_t from = text_.size();
    text_.append(bytes, static_cast<std::size_t>(count));
    this->count(from);
    return count;
}

CountingOutput::int_type CountingOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const std::size_t from = text_.size();
    text_ += traits_type::to_char_type(c);
    count(from);
    return c;
}

void CountingOutput::count(std::size_t from) {
    const char* begin = text_.data() + from;
    const char* end = text_.data() + text_.size();
    // A data line's values are its commas and one more; other lines have
    // no comma, and count one each, which is as near as it needs to be.
    counted_.values += static_cast<std::size_t>(std::count(begin, end, ',')) +
                       static_cast<std::size_t>(std::count(begin, end, '\n'));
    counted_.bytes = text_.size();
    if (counted_.fileBytes == 0 && text_.size() >= 6 && text_[0] == 'B' && text_[1] == 'M') {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(text_[i]));
        };
        counted_.fileBytes = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    }
    if (report_) report_(counted_);
}

}  // namespace quintarel::web
