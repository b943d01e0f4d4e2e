#pragma once
// The numbers of one section of "Data " lines, read one at a time in the
// forms the listings write them: hexadecimal run together at fixed widths,
// or decimal separated by ",". Every failure names the line and column.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "listing_fault.h"

namespace quintarel {

// One line of a listing: its text without line end or trailing blanks, and
// its number in the file, counted from 1.
struct ListingLine {
    std::string_view text;
    std::size_t number = 0;
};

// Lines handed out one at a time; each line's text lasts until the next call.
class ListingLineFeed {
  public:
    virtual ~ListingLineFeed() = default;
    // The next line, or false at the end.
    virtual bool next(ListingLine& line) = 0;
};

// True for "Data " followed by anything, and for a bare "Data".
bool isDataLine(std::string_view text);
// True for "Rem " followed by anything, and for a bare "Rem".
bool isRemLine(std::string_view text);

enum class NumberForm {
    HexColourWord,  // 4 digits each
    HexPixel,       // 2 digits, or 8 for a negative number
    DecimalColourWord,
    DecimalPixel,  // may be negative
};

class SectionNumbers {
  public:
    // `lines` hands out "Data " lines, read as they are needed. For HexPixel, every number lies
    // from `low` to `high` (at most 255 above `low`): that range tells how many digits each takes,
    // since they are run together.
    SectionNumbers(ListingLineFeed& lines, NumberForm form, std::int64_t low = 0,
                   std::int64_t high = 0);

    // The next number, or none at the end of the section. Throws
    // PlatformError, naming the place, for text that is not such a number.
    std::optional<std::int64_t> next();

    // HexColourWord only: up to `most` of the next numbers at once, all from
    // one line, into `out`; how many. Fewer (none) before text next() fails
    // on, and none at the end of the section or in another form: next() then
    // says which. place() is then the first one's; the others follow it 4
    // columns apart.
    std::size_t nextHexWords(std::uint16_t* out, std::size_t most);

    // Where the number last returned began.
    ListingPlace place() const { return place_; }

  private:
    bool hexadecimal() const {
        return form_ == NumberForm::HexColourWord || form_ == NumberForm::HexPixel;
    }
    std::optional<std::int64_t> nextHex();
    std::optional<std::int64_t> nextDecimal();
    // Moves to the next line with text left; false at the end of the section.
    bool toText();
    [[noreturn]] void fail(messages::Text text, std::size_t at) const;
    std::string_view text() const { return line_.text; }

    ListingLineFeed& lines_;
    NumberForm form_;
    std::int64_t low_;
    std::int64_t high_;
    ListingLine line_;    // the line being read
    bool atEnd_ = false;  // no line is left
    std::size_t pos_;     // within line_.text
    // Decimal: a number was read and no "," has followed it yet.
    bool afterNumber_ = false;
    bool afterNumberOnThisLine_ = false;
    ListingPlace place_;
};

}  // namespace quintarel
