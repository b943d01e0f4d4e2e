#pragma once
// A PNG file read chunk by chunk: each chunk's length, type and data, its
// CRC checked as the data is read (or skipped), without libpng. What the
// animation chunks of an animated PNG are read with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "png_reader.h"

namespace quintarel::png {

// The CRC-32 of PNG chunks, carried on over more bytes.
std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size);
inline constexpr std::uint32_t Crc32Start = 0xFFFFFFFFu;
inline std::uint32_t crc32Finish(std::uint32_t crc) { return crc ^ 0xFFFFFFFFu; }

std::uint32_t bigEndian32(const std::uint8_t* at);
void putBigEndian32(std::uint8_t* at, std::uint32_t value);

struct ChunkHeader {
    std::uint32_t length = 0;
    std::array<char, 4> type{};
    bool is(const char* name) const;
    std::string name() const;
    // Critical chunks' types start with a capital letter.
    bool critical() const { return (type[0] & 0x20) == 0; }
};

class ChunkReader {
  public:
    // Reads and checks the signature. Throws PlatformError.
    explicit ChunkReader(ReadBytes read);

    // The next chunk's length and type; the data follows. A length beyond
    // 2^31 - 1 is refused, and so is a file that ends here. Throws PlatformError.
    ChunkHeader next();
    // Up to `size` bytes of the chunk's data, fewer than asked never (a file
    // cut short throws). Throws PlatformError.
    void read(std::uint8_t* into, std::size_t size);
    void skip(std::size_t size);
    // Reads the chunk's CRC and compares it with its type and data read:
    // a critical chunk's or an animation chunk's. Throws PlatformError(PngCrcError).
    void checkCrc();

  private:
    ReadBytes read_;
    ChunkHeader current_;
    std::uint32_t crc_ = Crc32Start;
};

}  // namespace quintarel::png
