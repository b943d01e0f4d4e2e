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
#include "rtf_text_reader.h"

namespace quintarel {

class ListingBytes {
  public:
    virtual ~ListingBytes() = default;
    // Up to `length` bytes into `into`; fewer only at the end, 0 there.
    // Throws PlatformError(StreamReadError).
    virtual std::size_t read(char* into, std::size_t length) = 0;
    // Back to the first byte.
    virtual void rewind() = 0;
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
    explicit SpooledStream(std::istream& in) : in_(in) {}
    ~SpooledStream() override;
    SpooledStream(const SpooledStream&) = delete;
    SpooledStream& operator=(const SpooledStream&) = delete;

    // Throws PlatformError(StreamReadError), or PlatformError(StreamWriteError)
    // when the copy cannot be written.
    std::size_t read(char* into, std::size_t length) override;
    // The rest of the stream is copied first.
    void rewind() override;

  private:
    std::size_t fromStream(char* into, std::size_t length);

    std::istream& in_;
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
