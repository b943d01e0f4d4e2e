/*
 * Reads a PNG's chunks from a byte source without libpng. The constructor takes the signature,
 * next() takes each chunk's length and type, read() and skip() take its data while carrying the
 * CRC on over it, and checkCrc() ends the chunk. Calls must go next, then read or skip for exactly
 * the chunk's length, then checkCrc. The reader keeps no count of bytes left, so checkCrc takes
 * the next four bytes as the CRC. The running CRC lives in crc_ across these calls and is
 * restarted by each next().
 */
#include "png_chunks.h"

#include <algorithm>
#include <cstring>

#include "messages.h"
#include "platform_error.h"

namespace quintarel::png {

namespace {

// Lengths above 2^31 - 1 are refused, the bound the PNG standard sets on a chunk's length.
constexpr std::uint32_t MaxChunkLength = 0x7FFFFFFFu;

// A 256-entry table for a byte-at-a-time CRC, built at compile time by eight shift steps for each
// byte value.
struct CrcTable {
    std::uint32_t entries[256];
    constexpr CrcTable() : entries{} {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};
constexpr CrcTable Crc;

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
    // Each byte looks up the table by the low byte of crc XOR that byte. The running value carries
    // on across calls, so a chunk's data may come in any number of pieces.
    for (std::size_t i = 0; i < size; ++i) crc = Crc.entries[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t bigEndian32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

void putBigEndian32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

bool ChunkHeader::is(const char* chunkName) const {
    return std::memcmp(type.data(), chunkName, 4) == 0;
}

std::string ChunkHeader::name() const {
    const bool letters = std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // A type with any byte other than a letter is shown as "?", so that error messages hold only
    // letters.
    return letters ? std::string(type.data(), 4) : "?";
}

ChunkReader::ChunkReader(ReadBytes read) : read_(std::move(read)) {
    std::uint8_t signature[sizeof PngSignature];
    std::size_t got = 0;
    // read_ may return fewer bytes than asked, and 0 means the end, so the signature is gathered
    // in a loop.
    while (got < sizeof signature) {
        const std::size_t more = read_(signature + got, sizeof signature - got);
        if (more == 0) break;
        got += more;
    }
    // An empty file, or one whose bytes so far differ, is no PNG. One that matches but ends early
    // is cut short; the first 5 bytes of a PNG are an example.
    if (std::memcmp(signature, PngSignature, got) != 0 || got == 0)
        throw PlatformError(messages::PngSignatureError);
    if (got < sizeof signature) throw PlatformError(messages::PngTruncated);
}

ChunkHeader ChunkReader::next() {
    std::uint8_t bytes[8];
    crc_ = Crc32Start;
    read(bytes, sizeof bytes);
    ChunkHeader header;
    header.length = bigEndian32(bytes);
    std::memcpy(header.type.data(), bytes + 4, 4);
    if (header.length > MaxChunkLength) throw PlatformError(messages::InvalidPng);
    // The CRC covers type and data but not the length, so the update read() made over all eight
    // bytes is replaced by one over the type alone.
    crc_ = crc32Update(Crc32Start, bytes + 4, 4);
    current_ = header;
    return header;
}

void ChunkReader::read(std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t more = read_(into + got, size - got);
        if (more == 0) throw PlatformError(messages::PngTruncated);
        got += more;
    }
    crc_ = crc32Update(crc_, into, size);
}

void ChunkReader::skip(std::size_t size) {
    // Skipped data still goes through read(), so its bytes enter the CRC and a file that ends
    // inside the data still throws.
    std::uint8_t scratch[4096];
    while (size > 0) {
        const std::size_t part = std::min(size, sizeof scratch);
        read(scratch, part);
        size -= part;
    }
}

void ChunkReader::checkCrc() {
    // Taken before the stored CRC is read, since read() would fold those four bytes into crc_.
    const std::uint32_t computed = crc32Finish(crc_);
    std::uint8_t stored[4];
    read(stored, sizeof stored);
    // As libpng does, an ancillary chunk of a CRC error is passed over; the
    // animation's own chunks are not.
    const bool needed =
        current_.critical() || current_.is("acTL") || current_.is("fcTL") || current_.is("fdAT");
#if !defined(QUINTAREL_FUZZ_IGNORE_CRC)
    if (needed && bigEndian32(stored) != computed)
        throw PlatformError(messages::PngCrcError, current_.name());
#else
    (void)computed;
    (void)needed;
#endif
}

}  // namespace quintarel::png
