/*
 * Splits a listing into numbered lines, taken either from text in memory or from bytes read in
 * pieces of 256 KiB. StreamLines keeps the bytes not yet handed out in one buffer and moves them
 * to the front before each read. rawLine reads more until it finds a line end, the bytes run out
 * or the line is too long. Both sources count every line, blank ones included, so places named in
 * faults match the file, but next returns only lines with text.
 */
#include "listing_line_source.h"

#include <cstring>

#include "listing_fault.h"
#include "messages.h"

namespace quintarel {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t Piece = std::size_t{256} << 10;

// The line as the reader sees it: no line end or trailing blanks, and no
// byte order mark before the first line.
std::string_view trimmed(std::string_view line, std::size_t number) {
    if (number == 1 && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    // A trailing "\r" goes too, so CR LF lines read the same as LF lines.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

[[noreturn]] void tooLong(std::size_t number) {
    throwListingFault({number, 0}, messages::ListingLineTooLong,
                      {std::to_string(MaxListingLineBytes)});
}

}  // namespace

bool TextLines::next(ListingLine& line) {
    while (at_ < text_.size()) {
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        const std::string_view raw = text_.substr(at_, end - at_);
        at_ = end == text_.size() ? end : end + 1;
        const std::string_view text = trimmed(raw, ++number_);
        if (text.empty()) continue;
        line = {text, number_};
        return true;
    }
    return false;
}

StreamLines::StreamLines(ListingBytes& bytes) : bytes_(bytes) {
    // rawLine throws before more than MaxListingLineBytes + 1 bytes are waiting, so a read always
    // has at least a piece of room after them.
    buffer_.resize(MaxListingLineBytes + 2 + Piece);
}

void StreamLines::rewind() {
    bytes_.rewind();
    begin_ = end_ = 0;
    atEnd_ = false;
    number_ = 0;
}

bool StreamLines::fill() {
    if (atEnd_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = bytes_.read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    atEnd_ = got == 0;
    return got > 0;
}

std::string_view StreamLines::start(std::size_t length) {
    while (end_ - begin_ < length && fill()) {
    }
    return std::string_view(buffer_).substr(begin_, std::min(length, end_ - begin_));
}

bool StreamLines::rawLine(std::string_view& line) {
    for (std::size_t looked = 0;;) {
        const char* from = buffer_.data() + begin_;
        const auto* newline =
            static_cast<const char*>(std::memchr(from + looked, '\n', end_ - begin_ - looked));
        if (newline) {
            line = std::string_view(from, static_cast<std::size_t>(newline - from));
            begin_ += line.size() + 1;
            return true;
        }
        // After the next fill, only bytes not yet searched are scanned. The position is kept
        // relative to begin_, which fill moves to 0.
        looked = end_ - begin_;
        if (looked > MaxListingLineBytes + 1) tooLong(number_ + 1);
        if (!fill()) {
            if (begin_ == end_) return false;
            line = std::string_view(buffer_).substr(begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
    }
}

bool StreamLines::next(ListingLine& line) {
    std::string_view raw;
    while (rawLine(raw)) {
        const std::string_view text = trimmed(raw, ++number_);
        // A line found whole within one read never meets rawLine's limit, so its length is checked
        // here too.
        if (text.size() > MaxListingLineBytes) tooLong(number_);
        if (text.empty()) continue;
        line = {text, number_};
        return true;
    }
    return false;
}

}  // namespace quintarel
