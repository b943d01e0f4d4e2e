/*
 * Reads the colour table a palette picture stores and, for palette PNGs, each pixel's index.
 * readStoredPalette tells PNG from bitmap by the first bytes and walks only chunks or headers
 * through an ifstream. readStoredIndices decodes the whole PNG through libpng; its errors longjmp
 * back into readIndices, which then returns false. Each of the two calls opens the file itself.
 */
#include "stored_palette.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>

#include "messages.h"
#include "native_path.h"
#include "picture_limits.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// A PLTE of more than 256 triples is cut to this many entries; a bitmap's count is already at most
// 1 << 8.
constexpr std::size_t MaxEntries = 256;

std::uint32_t bigEndian(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

PixelColour colourOf(unsigned red, unsigned green, unsigned blue) {
    // Packs as 0x00BBGGRR: red 0x0A, green 0x14 and blue 0x1E give 0x1E140A.
    return static_cast<PixelColour>(red | green << 8 | blue << 16);
}

bool readExactly(std::istream& in, unsigned char* into, std::size_t size) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

// Chunks up to the first IDAT: IHDR's colour type, PLTE, tRNS.
std::optional<std::vector<StoredEntry>> pngPalette(std::istream& in) {
    std::vector<StoredEntry> entries;
    bool indexed = false;
    std::vector<unsigned char> alphas;
    unsigned char head[8];
    while (readExactly(in, head, 8)) {
        const std::uint32_t length = bigEndian(head);
        const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
        // The pixel data end the part of the file a table can be in. A length above 2^31 is out of
        // PNG's chunk range and also ends the walk.
        if (type == "IDAT" || type == "IEND" || length > (1u << 31)) break;
        // Only the three chunks used below are loaded; every other chunk is skipped by seeking
        // past its data and its 4-byte CRC.
        std::vector<unsigned char> data(type == "IHDR" || type == "PLTE" || type == "tRNS" ? length
                                                                                           : 0);
        if (!data.empty()) {
            if (!readExactly(in, data.data(), data.size())) return std::nullopt;
            in.seekg(4, std::ios::cur);  // the CRC
        } else {
            in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
        }
        if (!in) return std::nullopt;
        // Byte 9 of IHDR is the colour type, after 4 bytes of width, 4 of height and 1 of bit
        // depth; 3 means indexed.
        if (type == "IHDR" && data.size() >= 10) indexed = data[9] == 3;
        if (type == "PLTE")
            for (std::size_t i = 0; i + 2 < data.size() && entries.size() < MaxEntries; i += 3)
                entries.push_back({colourOf(data[i], data[i + 1], data[i + 2]), 255});
        if (type == "tRNS") alphas = data;
    }
    // A PLTE in a PNG that is not indexed is only a suggested palette the pixels do not index, so
    // no table is returned.
    if (!indexed || entries.empty()) return std::nullopt;
    // tRNS may give fewer alphas than there are entries; the rest stay 255. In the test, two
    // alphas cover four entries.
    for (std::size_t i = 0; i < alphas.size() && i < entries.size(); ++i)
        entries[i].alpha = alphas[i];
    return entries;
}

// A bitmap's colour table, after its headers: BGR triples after a 12-byte
// header, else BGR and an unused byte (not alpha).
std::optional<std::vector<StoredEntry>> bmpPalette(std::istream& in) {
    unsigned char header[54] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // 26 bytes reach the bit count of the 12-byte core header, at offset 14 + 10 = 24.
    if (in.gcount() < 26) return std::nullopt;
    const std::uint32_t headerSize = littleEndian(header + 14, 4);
    const bool core = headerSize == 12;
    // Any other header must be at least 16 bytes long, and 30 bytes must have been read to reach
    // its bit count at offset 28.
    if (!core && (headerSize < 16 || in.gcount() < 30)) return std::nullopt;
    const std::uint32_t bits = littleEndian(header + (core ? 24 : 28), 2);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return std::nullopt;
    std::size_t count = std::size_t{1} << bits;
    // Offset 46 holds the colours-used count, present in headers of 36 bytes or more. A count of 0
    // means the full 2^bits entries, and the min ignores a count above that.
    if (headerSize >= 36 && in.gcount() >= 50) {
        const std::uint32_t used = littleEndian(header + 46, 4);
        if (used != 0) count = std::min<std::size_t>(count, used);
    }
    const std::size_t entryBytes = core ? 3 : 4;
    // A file shorter than the 54 bytes asked for leaves the stream failed; clearing it lets the
    // seek below work.
    in.clear();
    // The table follows the 14-byte file header and the info header: offset 54 for a 40-byte
    // header, 26 for a core one.
    in.seekg(14 + static_cast<std::streamoff>(headerSize), std::ios::beg);
    std::vector<unsigned char> table(count * entryBytes);
    if (!in || !readExactly(in, table.data(), table.size())) return std::nullopt;
    std::vector<StoredEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* e = table.data() + i * entryBytes;
        // Entries are stored as blue, green, red, so e[2] is the red byte.
        entries.push_back({colourOf(e[2], e[1], e[0]), 255});
    }
    return entries;
}

// libpng's faults end the read quietly; its warnings change nothing.
[[noreturn]] void quietError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void quietWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The setjmp frame: plain data only. `pixels` is sized once the header is read.
bool readIndices(png_structp png, png_infop info, std::FILE* file,
                 std::vector<std::uint8_t>* pixels) {
    // quietError's longjmp resumes here, and the read ends as false. pixels may then be partly
    // filled, but readStoredIndices drops them.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The sizes are checked before the buffer is sized, and the product is taken in 64 bits, so
    // two large sides cannot wrap around.
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(MaxPictureSide) ||
        height > static_cast<png_uint_32>(MaxPictureSide) ||
        static_cast<std::uint64_t>(width) * height > static_cast<std::uint64_t>(MaxPicturePixels))
        return false;
    png_set_packing(png);  // one byte an index at every bit depth
    // For an interlaced file this is 7 passes, otherwise 1. Each pass reads every row into the
    // same buffer, and libpng fills in that pass's pixels over the earlier ones.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    pixels->assign(static_cast<std::size_t>(width) * height, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels->data() + static_cast<std::size_t>(y) * width, nullptr);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readStoredIndices(const std::string& fileName) {
    const std::unique_ptr<std::FILE, Closer> file(openFile(fileName, "rb"));
    if (!file) return std::nullopt;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> pixels;
    const bool read = info && readIndices(png, info, file.get(), &pixels);
    // The read struct and info are destroyed whatever the outcome; info may be null here if its
    // creation failed.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) return std::nullopt;
    return pixels;
}

std::optional<std::vector<StoredEntry>> readStoredPalette(const std::string& fileName) {
    std::ifstream in(nativePath(fileName), std::ios::binary);
    if (!in) throw PlatformError(messages::CannotOpen, fileName);
    unsigned char signature[8] = {};
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    constexpr std::array<unsigned char, 8> Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // On a match the stream is handed on just past the signature, where the first chunk's length
    // starts.
    if (in.gcount() == 8 && std::equal(Png.begin(), Png.end(), signature)) return pngPalette(in);
    if (in.gcount() >= 2 && signature[0] == 'B' && signature[1] == 'M') {
        // Reading 8 bytes from a shorter file set the fail bit. clear and a rewind let bmpPalette
        // read its headers from byte 0.
        in.clear();
        in.seekg(0);
        return bmpPalette(in);
    }
    return std::nullopt;
}

}  // namespace quintarel
