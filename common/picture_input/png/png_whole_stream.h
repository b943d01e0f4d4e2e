#pragma once
// A PNG held whole in memory, of the plain kind most pictures are: 8 bits a
// sample, not interlaced, every chunk whole, in its place and with its CRC
// right. Its image data is inflated in one call, then each row unfiltered and
// widened to 8-bit red, green, blue and alpha as libpng widens it. Anything
// else, and anything found wrong, is left to libpng, which says what it is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quintarel::png {

class WholeStream {
  public:
    // The largest image data (rows with their filter bytes) inflated in one
    // call, and the longest file held for it: a picture costs its pixels and
    // a few megabytes, never its file. A larger one is read row by row
    // through libpng.
    static constexpr std::size_t MaxInflatedBytes = std::size_t{4} << 20;
    static constexpr std::size_t MaxHeldBytes = std::size_t{4} << 20;

    // Whether the 33 bytes of signature and IHDR describe the plain kind and
    // at most MaxInflatedBytes of image data; then the most bytes a file of it
    // is held in (a longer one is read through libpng).
    static std::size_t bytesWorthHolding(const std::uint8_t* header);

    // The chunks of `file` (from its signature) walked and checked; none
    // (nullptr) unless it is of the plain kind. `file` must outlive it: its
    // image data is moved together in place to be inflated.
    static std::unique_ptr<WholeStream> open(std::span<std::uint8_t> file, bool checkCrc);
    ~WholeStream();
    WholeStream(const WholeStream&) = delete;
    WholeStream& operator=(const WholeStream&) = delete;

    // The next row, width * 4 bytes at `rgba`; false where libpng must say
    // what is wrong (image data that does not inflate to the rows, a bad
    // filter byte) or memory ran out.
    bool readRow(std::uint8_t* rgba);

    // The file put back byte for byte as it was read, for libpng to read.
    void restoreFile();

  private:
    struct State;
    explicit WholeStream(std::unique_ptr<State> state);
    static std::unique_ptr<WholeStream> openPlain(std::span<std::uint8_t> file, bool checkCrc);
    std::span<const std::uint8_t> joinImageData();
    bool inflate();
    std::unique_ptr<State> state_;
};

}  // namespace quintarel::png
