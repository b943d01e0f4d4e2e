#pragma once
// A listing's lines with text, one at a time, each without its line end,
// its trailing blanks and (on the first line) a byte order mark. The
// reader goes over them twice: once to see how the listing is laid out,
// then again to take its numbers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "listing_bytes.h"
#include "listing_numbers.h"

namespace quintarel {

class ListingLineSource : public ListingLineFeed {
  public:
    // Back to the first line.
    virtual void rewind() = 0;
    // The listing holds no more than `bytes` bytes (ListingBytes::limitTo).
    virtual void limitTo(std::uint64_t bytes) { (void)bytes; }
};

// The lines of a text held in memory, never limited in length.
class TextLines final : public ListingLineSource {
  public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool next(ListingLine& line) override;
    void rewind() override {
        at_ = 0;
        number_ = 0;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// Far above the longest line the programs write, in either number form.
inline constexpr std::size_t MaxListingLineBytes = std::size_t{64} << 10;

// The lines of bytes read in pieces: only the line being looked at and a
// piece after it are held. A line longer than MaxListingLineBytes throws
// ListingFault(ListingLineTooLong) naming it, as soon as so much of it is read.
class StreamLines final : public ListingLineSource {
  public:
    explicit StreamLines(ListingBytes& bytes);
    bool next(ListingLine& line) override;
    void rewind() override;
    void limitTo(std::uint64_t bytes) override { bytes_.limitTo(bytes); }
    // The first bytes, up to `length` of them, without moving on.
    std::string_view start(std::size_t length);

  private:
    // The next line as it stands in the bytes, without its "\n"; false at the end.
    bool rawLine(std::string_view& line);
    // Moves what is left to the front and reads after it; false when nothing more came.
    bool fill();

    ListingBytes& bytes_;
    std::string buffer_;
    std::size_t begin_ = 0;  // what is not yet handed out: [begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    std::size_t number_ = 0;
};

}  // namespace quintarel
