/*
 * Reads a whole listing from a stream into one string, 64 KiB at a time, while LineWatch splits
 * each new piece into lines as it lands. A line longer than MaxListingLineBytes, or a first line
 * with text that is neither "Rem", "Data" nor the start of an RTF document, throws a listing fault
 * naming that line before the rest is read. Once that first line begins "{\rtf", no line's length
 * is checked.
 */
#include "listing_text_source.h"

#include <istream>
#include <string_view>

#include "listing_fault.h"
#include "listing_numbers.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

namespace {

constexpr std::size_t Piece = std::size_t{64} << 10;

class LineWatch {
  public:
    // Looks at the bytes from `from` on; `text` holds all read so far.
    void look(const std::string& text, std::size_t from) {
        for (std::size_t at = from; at < text.size(); ++at) {
            if (text[at] != '\n') continue;
            endLine(std::string_view(text).substr(lineStart_, at - lineStart_));
            lineStart_ = at + 1;
        }
        // The bytes after the last '\n' are a line still arriving, so number_ + 1 is its number;
        // one byte over the limit is allowed because a trailing '\r' may yet be trimmed off.
        if (!rtf_ && text.size() - lineStart_ > MaxListingLineBytes + 1)
            throwListingFault({number_ + 1, 0}, messages::ListingLineTooLong,
                              {std::to_string(MaxListingLineBytes)});
    }
    void finish(const std::string& text) {
        if (lineStart_ < text.size()) endLine(std::string_view(text).substr(lineStart_));
    }

  private:
    void endLine(std::string_view line) {
        ++number_;
        if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!rtf_ && line.size() > MaxListingLineBytes)
            throwListingFault({number_, 0}, messages::ListingLineTooLong,
                              {std::to_string(MaxListingLineBytes)});
        // Blank lines before the first line with text are passed over; only that first line sets
        // rtf_ and is judged.
        if (seenText_ || line.empty()) return;
        seenText_ = true;
        rtf_ = line.starts_with("{\\rtf");
        if (!rtf_ && !isRemLine(line) && !isDataLine(line))
            throwListingFault({number_, 0}, messages::ListingNotAListing);
    }

    std::size_t lineStart_ = 0;
    std::size_t number_ = 0;
    bool seenText_ = false;
    bool rtf_ = false;  // an RTF document's lines are the reader's to judge
};

}  // namespace

std::string readListingText(std::istream& in, std::size_t expected) {
    std::string text;
    text.reserve(expected + Piece);
    LineWatch watch;
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + Piece);
        in.read(text.data() + had, static_cast<std::streamsize>(Piece));
        if (in.bad()) throw PlatformError(messages::StreamReadError);
        text.resize(had + static_cast<std::size_t>(in.gcount()));
        watch.look(text, had);
        // A read shorter than a whole piece ends the loop; finish() then takes a last line that
        // has no '\n'.
        if (text.size() < had + Piece) break;
    }
    watch.finish(text);
    return text;
}

}  // namespace quintarel
