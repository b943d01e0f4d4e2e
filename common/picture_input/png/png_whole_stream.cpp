/*
 * Decodes a PNG held whole in memory without libpng, for files of the plain kind only. openPlain
 * walks every chunk once, checking order, lengths, type letters and optionally CRCs. It collects
 * the IDAT spans, the palette colours and any tRNS key into State, and gives nullptr for anything
 * else. The first readRow joins the IDAT data in place and inflates all rows with libdeflate into
 * one buffer. Each readRow then unfilters the next row against the row above it and widens it to
 * four bytes a pixel, and restoreFile moves the file's bytes back to where they were read.
 */
#include "png_whole_stream.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "large_buffer.h"

namespace quintarel::png {

namespace {

// A pixel's four bytes are written as one little-endian word.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t SignatureBytes = 8;
constexpr std::size_t ChunkOverhead = 12;  // length, type, CRC
// A length with the top bit set is refused, since PNG limits chunk lengths to 2^31 - 1.
constexpr std::uint32_t MaxChunkLength = 0x7FFFFFFF;

// Most significant byte first, as PNG stores every number; for example 00 00 01 02 gives 258.
std::uint32_t bigEndian32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

std::uint16_t bigEndian16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

// Samples a pixel of each colour type has at 8 bits; 0 for a type libpng
// does not know.
std::size_t channelsOf(int colourType) {
    // The PNG colour types are 0 grey, 2 RGB, 3 palette index, 4 grey and alpha, and 6 RGBA; a
    // palette index is one sample, which the palette widens later.
    switch (colourType) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 0;
    }
}

// inflatedBytes is every row with its leading filter byte, which is exactly what the zlib stream
// must inflate to.
struct Plain {
    std::size_t width;
    std::size_t height;
    int colourType;
    std::size_t channels;
    std::size_t inflatedBytes;
};

// The header's facts when it is of the plain kind; width 0 otherwise.
Plain plainOf(const std::uint8_t* header) {
    // Skips the signature and IHDR's length and type, which holds only if IHDR is the first chunk;
    // openPlain checks that it is.
    const std::uint8_t* data = header + SignatureBytes + 8;
    const Plain none{0, 0, 0, 0, 0};
    const std::size_t width = bigEndian32(data);
    const std::size_t height = bigEndian32(data + 4);
    const int depth = data[8];
    const int colourType = data[9];
    const std::size_t channels = channelsOf(colourType);
    // Compression, filter and interlace method must all be 0, so interlaced pictures and other
    // depths are not of the plain kind.
    if (depth != 8 || channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0) return none;
    if (width == 0 || height == 0) return none;
    const std::size_t stride = width * channels + 1;
    // Dividing instead of multiplying keeps stride * height from overflowing. For example, at
    // width 100 RGB the stride is 301 bytes, so heights up to 13934 fit within 4 MiB.
    if (height > WholeStream::MaxInflatedBytes / stride) return none;
    return {width, height, colourType, channels, stride * height};
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Predicts from left a, up b and upper-left c, choosing whichever is nearest to a + b - c, with
// ties going to a and then b. For example, a=10, b=20, c=15 gives pa=5, pb=5 and pc=0, so c.
std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

struct WholeStream::State {
    Plain plain{};
    std::vector<std::span<std::uint8_t>> imageData;  // the IDAT chunks' data, in the file
    bool joined = false;                             // moved together by joinImageData
    std::vector<std::uint8_t> between;               // the bytes they moved over
    // Each palette entry (or grey level) as the four bytes of its pixel.
    std::uint32_t colours[256]{};
    bool keyed = false;  // a tRNS sample value of grey or RGB
    std::uint8_t key[3]{};
    std::vector<std::uint8_t, LargeAllocator<std::uint8_t>> rows;  // filter byte, samples a row
    // Zeros read as the row above row 0, so Up, Average and Paeth need no special case for the
    // first row.
    std::vector<std::uint8_t> zeroRow;
    // Set on the first readRow whether or not inflating works, so a failed inflate is never tried
    // again.
    bool inflated = false;
    std::size_t next = 0;
};

std::size_t WholeStream::bytesWorthHolding(const std::uint8_t* header) {
    const Plain plain = plainOf(header);
    // For example, 1,000,000 inflated bytes allow 1,000,000 + 15,625 + 65,536 = 1,081,161 bytes,
    // and the sum is capped at MaxHeldBytes.
    if (plain.width == 0) return 0;
    // Stored deflate blocks add 5 bytes to each 64 KiB, chunks 12 bytes each;
    // 64 KiB more for text and profiles around the image.
    return std::min(MaxHeldBytes,
                    plain.inflatedBytes + plain.inflatedBytes / 64 + (std::size_t{64} << 10));
}

std::unique_ptr<WholeStream> WholeStream::open(std::span<std::uint8_t> file, bool checkCrc) {
    try {
        // bad_alloc can come from State or its vectors while the chunks are walked.
        return openPlain(file, checkCrc);
    } catch (const std::bad_alloc&) {
        return nullptr;  // libpng's to try in what memory there is
    }
}

std::unique_ptr<WholeStream> WholeStream::openPlain(std::span<std::uint8_t> file, bool checkCrc) {
    // The smallest file covers the signature and a whole IHDR chunk of 13 data bytes, the 33 bytes
    // plainOf reads.
    if (file.size() < SignatureBytes + ChunkOverhead + 13) return nullptr;
    auto state = std::make_unique<State>();
    State& s = *state;
    s.plain = plainOf(file.data());
    if (s.plain.width == 0) return nullptr;
    for (int i = 0; i < 256; ++i)  // an index past the palette reads as opaque black
        s.colours[i] = 0xFF000000u;
    bool palette = false;
    bool transparency = false;
    bool inImageData = false;
    bool imageDataEnded = false;
    std::size_t paletteEntries = 0;
    std::size_t at = SignatureBytes;
    for (bool first = true;; first = false) {
        // `at` never passes file.size(), because each chunk's length was checked against what
        // remains, so this subtraction cannot wrap.
        if (file.size() - at < ChunkOverhead) return nullptr;
        const std::uint32_t length = bigEndian32(file.data() + at);
        std::uint8_t* type = file.data() + at + 4;
        if (length > MaxChunkLength || file.size() - at - ChunkOverhead < length) return nullptr;
        if (!std::all_of(type, type + 4, isLetter)) return nullptr;
        std::uint8_t* data = type + 4;
        // The CRC covers the type and data, length + 4 bytes, and is stored right after the data.
        if (checkCrc && libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length))
            return nullptr;
        // Moved on before the checks below, so `continue` and `break` both leave `at` at the next
        // chunk.
        at += ChunkOverhead + length;
        const auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
        const bool idat = is("IDAT");
        // The first chunk after an IDAT run closes it, so an IDAT seen later is refused.
        if (inImageData && !idat) {
            inImageData = false;
            imageDataEnded = true;
        }
        // IHDR must be first and only first; a second IHDR is refused.
        if (first != is("IHDR")) return nullptr;
        if (first) continue;
        if (idat) {
            // A palette picture needs its PLTE before the first IDAT.
            if (imageDataEnded || (s.plain.colourType == 3 && !palette)) return nullptr;
            inImageData = true;
            // Empty IDATs are not recorded; their 12 bytes become part of a gap that joinImageData
            // keeps.
            if (length) s.imageData.emplace_back(data, length);
        } else if (is("IEND")) {
            // Whatever follows IEND is never looked at.
            if (!imageDataEnded || length != 0) return nullptr;
            break;
        } else if (is("PLTE")) {
            // A palette beside true colour only suggests colours: libpng's.
            if (s.plain.colourType != 3 || palette || imageDataEnded || length == 0 ||
                length % 3 != 0 || length > 768)
                return nullptr;
            palette = true;
            paletteEntries = length / 3;
            // Stored as R | G<<8 | B<<16 | A<<24, which are bytes R, G, B, A in little-endian
            // memory; for example (200, 100, 50) gives 0xFF3264C8.
            for (std::size_t i = 0; i < paletteEntries; ++i)
                s.colours[i] = data[3 * i] | std::uint32_t{data[3 * i + 1]} << 8 |
                               std::uint32_t{data[3 * i + 2]} << 16 | 0xFF000000u;
        } else if (is("tRNS")) {
            if (transparency || imageDataEnded) return nullptr;
            transparency = true;
            if (s.plain.colourType == 3) {
                // At most one alpha for each palette entry; entries past `length` stay opaque.
                if (!palette || length > paletteEntries) return nullptr;
                for (std::size_t i = 0; i < length; ++i)
                    s.colours[i] = (s.colours[i] & 0xFFFFFFu) | std::uint32_t{data[i]} << 24;
            } else {
                // Grey has one sample and RGB three, each two big-endian bytes.
                const std::size_t samples = s.plain.colourType == 0 ? 1 : 3;
                if ((s.plain.colourType != 0 && s.plain.colourType != 2) || length != 2 * samples)
                    return nullptr;
                for (std::size_t i = 0; i < samples; ++i) {
                    const std::uint16_t value = bigEndian16(data + 2 * i);
                    // A key above 255 cannot match an 8-bit sample, and the file is refused here.
                    if (value > 255) return nullptr;
                    s.key[i] = static_cast<std::uint8_t>(value);
                }
                if (samples == 1) s.key[1] = s.key[2] = s.key[0];
                s.keyed = true;
            }
        } else if ((type[0] & 0x20) == 0) {
            return nullptr;  // a critical chunk of another kind
        }
        // Other ancillary chunks change nothing here.
    }
    if (s.plain.colourType == 0)
        for (std::uint32_t v = 0; v < 256; ++v) s.colours[v] = v * 0x010101u | 0xFF000000u;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<WholeStream>(new WholeStream(std::move(state)));
}

WholeStream::WholeStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
WholeStream::~WholeStream() = default;

// The IDAT chunks' data moved together behind the first's, in place; the
// bytes between them kept for restoreFile.
std::span<const std::uint8_t> WholeStream::joinImageData() {
    State& s = *state_;
    if (s.imageData.empty()) return {};
    // Reserved first (it may throw), so that nothing moves without its record.
    std::size_t gaps = 0;
    // Consecutive IDATs leave 12 bytes between them (a CRC, then the next length and type), and
    // more where an empty IDAT lay between.
    for (std::size_t i = 1; i < s.imageData.size(); ++i)
        gaps += static_cast<std::size_t>(s.imageData[i].data() -
                                         (s.imageData[i - 1].data() + s.imageData[i - 1].size()));
    s.between.reserve(gaps);
    // Set before any byte moves. Once capacity is reserved the inserts below do not reallocate, so
    // the loop cannot throw midway.
    s.joined = true;
    std::uint8_t* to = s.imageData.front().data();
    for (std::size_t i = 0; i < s.imageData.size(); ++i) {
        const std::span<std::uint8_t> part = s.imageData[i];
        if (i > 0) {
            const std::span<std::uint8_t> before = s.imageData[i - 1];
            // The gap is saved before memmove writes over it. For example, IDATs of 100 and 50
            // bytes lose their 12-byte gap and end up as 150 bytes together.
            s.between.insert(s.between.end(), before.data() + before.size(), part.data());
            std::memmove(to, part.data(), part.size());
        }
        to += part.size();
    }
    return {s.imageData.front().data(), to};
}

void WholeStream::restoreFile() {
    State& s = *state_;
    if (!s.joined) return;
    std::size_t compactedEnd = 0;
    for (const auto part : s.imageData) compactedEnd += part.size();
    std::uint8_t* base = s.imageData.front().data();
    std::size_t betweenEnd = s.between.size();
    // Runs from the last part back, because each part moves to a higher address; going forward
    // would write over parts still waiting in the compacted run.
    for (std::size_t i = s.imageData.size(); i-- > 1;) {
        const std::span<std::uint8_t> part = s.imageData[i];
        const std::span<std::uint8_t> before = s.imageData[i - 1];
        compactedEnd -= part.size();
        std::memmove(part.data(), base + compactedEnd, part.size());
        const std::size_t gap =
            static_cast<std::size_t>(part.data() - (before.data() + before.size()));
        betweenEnd -= gap;
        // Gaps come back from the end of `between`, in the reverse of the order they were saved.
        std::memcpy(before.data() + before.size(), s.between.data() + betweenEnd, gap);
    }
    s.joined = false;
    s.between.clear();
}

bool WholeStream::inflate() {
    State& s = *state_;
    try {
        const std::span<const std::uint8_t> compressed = joinImageData();
        // resize and assign may throw bad_alloc, which is caught below.
        s.rows.resize(s.plain.inflatedBytes);
        s.zeroRow.assign(s.plain.width * s.plain.channels, 0);
        libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
        if (!inflater) return false;
        std::size_t inflated = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(inflater, compressed.data(), compressed.size(),
                                       s.rows.data(), s.rows.size(), &inflated);
        libdeflate_free_decompressor(inflater);
        // The output buffer is exactly inflatedBytes, so data that inflates to fewer or more bytes
        // fails here, and libpng judges the file.
        return result == LIBDEFLATE_SUCCESS && inflated == s.plain.inflatedBytes;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WholeStream::readRow(std::uint8_t* rgba) {
    State& s = *state_;
    if (!s.inflated) {
        s.inflated = true;
        if (!inflate()) {
            // Emptying rows makes every later call fail too.
            s.rows = {};
            return false;
        }
    }
    if (s.rows.empty() || s.next == s.plain.height) return false;
    const std::size_t bpp = s.plain.channels;
    const std::size_t bytes = s.plain.width * bpp;
    // For example, at width 13 RGB a row takes 40 bytes, so row 3 starts at byte 120.
    std::uint8_t* row = s.rows.data() + s.next * (bytes + 1);
    const std::uint8_t filter = row[0];
    std::uint8_t* x = row + 1;
    // The previous row was already unfiltered in place by the call before, so rows must be read in
    // order.
    const std::uint8_t* up = s.next == 0 ? s.zeroRow.data() : x - (bytes + 1);
    switch (filter) {
        case 0:
            break;
        case 1:
            // The first bpp bytes have no left neighbour; with left taken as 0 they stay as they
            // are.
            for (std::size_t i = bpp; i < bytes; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + x[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < bytes; ++i) x[i] = static_cast<std::uint8_t>(x[i] + up[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < bpp; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + up[i] / 2);
            for (std::size_t i = bpp; i < bytes; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + (x[i - bpp] + up[i]) / 2);
            break;
        case 4:
            // For the first pixel, left and upper-left are 0, so Paeth predicts up.
            for (std::size_t i = 0; i < bpp; ++i) x[i] = static_cast<std::uint8_t>(x[i] + up[i]);
            for (std::size_t i = bpp; i < bytes; ++i)
                x[i] = static_cast<std::uint8_t>(x[i] + paeth(x[i - bpp], up[i], up[i - bpp]));
            break;
        default:
            return false;  // libpng's to refuse
    }
    // Advanced only after a valid filter; a bad filter byte leaves `next` on that row.
    ++s.next;
    const std::size_t width = s.plain.width;
    switch (s.plain.colourType) {
        case 6:
            // RGBA samples are already four bytes a pixel, so bytes equals width * 4.
            std::memcpy(rgba, x, bytes);
            break;
        case 2:
            for (std::size_t i = 0; i < width; ++i) {
                rgba[4 * i] = x[3 * i];
                rgba[4 * i + 1] = x[3 * i + 1];
                rgba[4 * i + 2] = x[3 * i + 2];
                rgba[4 * i + 3] = 0xFF;
            }
            if (s.keyed)
                for (std::size_t i = 0; i < width; ++i)
                    if (std::memcmp(x + 3 * i, s.key, 3) == 0) rgba[4 * i + 3] = 0;
            break;
        case 4:
            for (std::size_t i = 0; i < width; ++i, x += 2, rgba += 4) {
                rgba[0] = rgba[1] = rgba[2] = x[0];
                rgba[3] = x[1];
            }
            break;
        default:  // palette or grey: one byte a pixel
            for (std::size_t i = 0; i < width; ++i, rgba += 4) {
                // The little-endian static_assert makes this word's memcpy write the bytes R, G,
                // B, A.
                std::uint32_t colour = s.colours[x[i]];
                // Only grey is keyed here, since a palette's alpha is already in `colours`.
                if (s.keyed && x[i] == s.key[0]) colour &= 0xFFFFFFu;
                std::memcpy(rgba, &colour, 4);
            }
            break;
    }
    return true;
}

}  // namespace quintarel::png
