#pragma once
// A listing's bytes, read in pieces from the start, as many times as the
// reader goes over them: a file is read again, a stream that cannot be read
// again (standard input, a pipe) is copied into an unnamed temporary file as
// it goes by. Only a piece is ever held in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

#include "byte_source.h"
#include "listing_vocabulary.h"
#include "picture_limits.h"
#include "rtf_text_reader.h"

namespace quintarel {

// The most bytes a listing of `pixels` pixels can hold: every pixel on a
// line of its own in its widest form ("Data ", a pixel number of 11
// characters, a comma, an RTF "\\par" and CR LF), after its size, remark
// and table lines at their longest (64 KiB each). A stream is copied no
// further than that of the largest picture, or once its size line is read,
// than that of the picture it lists.
constexpr std::uint64_t listingBytesAtMost(std::uint64_t pixels) {
    return pixels * (DataPrefix.size() + 11 + 1 + 4 + 2) +
           std::uint64_t{ColourTableSize + 8} * (std::uint64_t{64} << 10);
}
inline constexpr std::uint64_t MaxListingBytes =
    listingBytesAtMost(static_cast<std::uint64_t>(MaxPicturePixels));

class ListingBytes {
  public:
    virtual ~ListingBytes() = default;
    // Up to `length` bytes into `into`; fewer only at the end, 0 there.
    // Throws PlatformError(StreamReadError).
    virtual std::size_t read(char* into, std::size_t length) = 0;
    // Back to the first byte.
    virtual void rewind() = 0;
    // No more than `bytes` bytes are to be read: where a stream is copied,
    // it is refused beyond them.
    virtual void limitTo(std::uint64_t bytes) { (void)bytes; }
};

class SourceBytes final : public ListingBytes {
  public:
    explicit SourceBytes(ByteSource& source) : source_(source) {}
    std::size_t read(char* into, std::size_t length) override;
    void rewind() override { offset_ = 0; }

  private:
    ByteSource& source_;
    std::uint64_t offset_ = 0;
    std::vector<std::uint8_t> scratch_;
};

class SpooledStream final : public ListingBytes {
  public:
    // Beyond `most` bytes the stream is refused with
    // ListingFault(ListingStreamTooLong), before more is copied.
    explicit SpooledStream(std::istream& in, std::uint64_t most = MaxListingBytes)
        : in_(in), most_(most) {}
    ~SpooledStream() override;
    SpooledStream(const SpooledStream&) = delete;
    SpooledStream& operator=(const SpooledStream&) = delete;

    // Throws PlatformError(StreamReadError), or PlatformError(StreamWriteError)
    // when the copy cannot be written.
    std::size_t read(char* into, std::size_t length) override;
    // The rest of the stream is copied first.
    void rewind() override;
    void limitTo(std::uint64_t bytes) override { most_ = bytes < most_ ? bytes : most_; }

  private:
    std::size_t fromStream(char* into, std::size_t length);

    std::istream& in_;
    std::uint64_t most_;
    std::uint64_t copied_ = 0;
    std::FILE* copy_ = nullptr;
    bool replaying_ = false;  // reading the copy
};

// The text of an RTF document whose bytes are `document`, read in pieces
// as the document is: a listing saved as RTF is read as its text is.
class RtfTextBytes final : public ListingBytes {
  public:
    explicit RtfTextBytes(ListingBytes& document);
    // Throws PlatformError(RtfUnbalanced) as RtfTextStream does.
    std::size_t read(char* into, std::size_t length) override;
    void rewind() override;

  private:
    ListingBytes& document_;
    std::unique_ptr<RtfTextStream> text_;
};

}  // namespace quintarel
