#include "bmp_layout.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include "bmp_faults.h"
#include "little_endian.h"
#include "messages.h"

namespace quintarel::bmp {
namespace {

constexpr std::size_t FileHeaderSize = 14;

// Compression values; where OS/2 2.x and Windows overlap they agree.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitFields = 3;  // Huffman 1D in a 64-byte OS/2 header
constexpr std::uint32_t BiAlphaBitFields = 6;

// An RLE pair of two bytes paints at most 255 pixels, so a stream cannot
// honestly fill more than about 128 pixels per byte; deltas and early ends
// can skip more, which the slack allows for small pictures. A header that
// asks for more is treated like any file too short for its picture.
constexpr std::uint64_t RlePixelsPerByte = 128;
constexpr std::uint64_t RleSlackPixels = 65536;

// The fields of every header kind, widened so that nothing overflows.
struct InfoFields {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows stored top-down
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t coloursUsed = 0;
    std::optional<std::array<std::uint32_t, 3>> headerMasks;  // V2 headers and later
    std::uint32_t headerAlphaMask = 0;                        // V3 headers and later
    std::size_t paletteEntrySize = 4;
};

InfoFields readInfo(std::span<const std::uint8_t> info) {
    const std::uint32_t size = readU32(info, 0);
    InfoFields f;
    if (size == 12) {
        // OS/2 1.x core header: unsigned 16-bit sides, 3-byte palette entries.
        f.width = readU16(info, 4);
        f.height = readU16(info, 6);
        f.planes = readU16(info, 8);
        f.bitCount = readU16(info, 10);
        f.paletteEntrySize = 3;
        return f;
    }
    const bool os2 = size == 16 || size == 64;
    // OS/2 2.x sides are unsigned: a huge value stays huge and fails the
    // side limit instead of turning into a top-down height.
    f.width = os2 ? std::int64_t{readU32(info, 4)} : std::int64_t{readI32(info, 4)};
    f.height = os2 ? std::int64_t{readU32(info, 8)} : std::int64_t{readI32(info, 8)};
    f.planes = readU16(info, 12);
    f.bitCount = readU16(info, 14);
    if (size == 16) return f;  // truncated 2.x header: the rest reads as zero
    f.compression = readU32(info, 16);
    f.coloursUsed = readU32(info, 32);
    if (size == 64) {
        // Huffman 1D and RLE24 are not supported; pixels recorded from the
        // top or in a colour encoding other than RGB cannot be read.
        if (f.compression != BiRgb && f.compression != BiRle8 && f.compression != BiRle4)
            invalid(messages::BmpCompression, std::to_string(f.compression));
        const std::uint16_t recording = readU16(info, 44);
        const std::uint32_t colourEncoding = readU32(info, 56);
        if (recording != 0 || colourEncoding != 0) invalid(messages::BmpRecording);
    } else if (size >= 52) {
        f.headerMasks = std::array{readU32(info, 40), readU32(info, 44), readU32(info, 48)};
        if (size >= 56) f.headerAlphaMask = readU32(info, 52);
    }
    return f;
}

bool knownHeaderSize(std::uint32_t size) {
    switch (size) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124:
            return true;
        default:
            return false;
    }
}

// An alpha mask the pixel's bits cannot hold, or one sharing bits with a
// colour, is ignored rather than refused: such files were always read
// without alpha.
std::uint32_t usableAlphaMask(std::uint32_t alpha, const std::array<std::uint32_t, 3>& masks,
                              unsigned bitsPerPixel) {
    const std::uint64_t pixelBits = (std::uint64_t{1} << bitsPerPixel) - 1;
    if ((alpha & ~pixelBits) != 0 || (alpha & (masks[0] | masks[1] | masks[2])) != 0) return 0;
    return alpha;
}

bool usableMasks(const std::array<std::uint32_t, 3>& masks, unsigned bitsPerPixel) {
    const std::uint64_t pixelBits = (std::uint64_t{1} << bitsPerPixel) - 1;
    std::uint32_t seen = 0;
    for (std::uint32_t m : masks) {
        if (m == 0 || (m & ~pixelBits) != 0 || (m & seen) != 0) return false;
        const std::uint32_t low = m >> std::countr_zero(m);
        if ((low & (low + 1)) != 0) return false;  // a gap inside the mask
        seen |= m;
    }
    return true;
}

// Palette entries are stored blue, green, red (and a spare byte unless 3 bytes each).
void readPalette(std::span<const std::uint8_t> file, std::size_t start, std::size_t count,
                 std::size_t entrySize, std::array<std::uint32_t, 256>& colours) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = start + i * entrySize;
        colours[i] =
            file[at + 2] | (std::uint32_t{file[at + 1]} << 8) | (std::uint32_t{file[at]} << 16);
    }
}

// Sets the encoding (and masks) from compression and depth. Returns how many
// mask bytes follow the header.
std::size_t chooseEncoding(const InfoFields& f, std::span<const std::uint8_t> head,
                           std::uint64_t fileSize, std::uint32_t headerSize, Layout& layout) {
    switch (f.compression) {
        case BiRgb:
            switch (f.bitCount) {
                case 1:
                case 2:
                case 4:
                case 8:
                    layout.encoding = Encoding::Indexed;
                    return 0;
                case 16:
                    layout.encoding = Encoding::BitFields;
                    layout.masks = {0x7C00, 0x03E0, 0x001F};
                    return 0;
                case 24:
                    layout.encoding = Encoding::Rgb24;
                    return 0;
                case 32:
                    layout.encoding = Encoding::BitFields;
                    layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
                    return 0;
                default:
                    invalid(messages::BmpBitCount, std::to_string(f.bitCount));
            }
        case BiRle8:
        case BiRle4:
            // Run-length data is stored bottom-up only.
            if (f.bitCount != (f.compression == BiRle8 ? 8u : 4u))
                invalid(messages::BmpBitCount, std::to_string(f.bitCount));
            if (layout.topDown) invalid(messages::BmpRleTopDown);
            layout.encoding = f.compression == BiRle8 ? Encoding::Rle8 : Encoding::Rle4;
            return 0;
        case BiBitFields:
        case BiAlphaBitFields: {
            if (f.bitCount != 16 && f.bitCount != 32)
                invalid(messages::BmpBitCount, std::to_string(f.bitCount));
            layout.encoding = Encoding::BitFields;
            if (f.headerMasks) {
                layout.masks = *f.headerMasks;
                layout.alphaMask = f.headerAlphaMask;
                return 0;
            }
            // A 40-byte header: the masks follow it, alpha last when there is one.
            const std::size_t maskBytes = f.compression == BiBitFields ? 12 : 16;
            const std::size_t at = FileHeaderSize + headerSize;
            if (fileSize < at + maskBytes) headerCut(head, fileSize);
            layout.masks = {readU32(head, at), readU32(head, at + 4), readU32(head, at + 8)};
            if (maskBytes == 16) layout.alphaMask = readU32(head, at + 12);
            return maskBytes;
        }
        default:  // JPEG, PNG, and anything unknown
            invalid(messages::BmpCompression, std::to_string(f.compression));
    }
}

// Checked before the pixel buffer is allocated, so that a small file cannot
// make the reader allocate a big picture.
void requirePixelData(Layout& layout, std::uint64_t available) {
    const std::uint64_t width = static_cast<std::uint64_t>(layout.width);
    const std::uint64_t rows = static_cast<std::uint64_t>(layout.height);
    if (layout.encoding == Encoding::Rle8 || layout.encoding == Encoding::Rle4) {
        if (width * rows > RlePixelsPerByte * available + RleSlackPixels) pixelsCut();
        layout.pixelBytes = available;
        return;
    }
    // The last row need not carry its padding.
    const std::uint64_t rowBits = width * layout.bitsPerPixel;
    layout.pixelBytes = layout.rowStride * (rows - 1) + (rowBits + 7) / 8;
    if (available < layout.pixelBytes) pixelsCut(layout, available / layout.rowStride);
}

}  // namespace

Layout readLayout(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    // `head` holds the first LayoutHeadBytes of the file, or all of a shorter
    // one; every read below lies inside it once checked against fileSize.
    if (fileSize < FileHeaderSize + 4) headerCut(head, fileSize);
    if (head[0] != 'B' || head[1] != 'M') noSignature();
    const std::uint64_t pixelOffset = readU32(head, 10);
    const std::uint32_t headerSize = readU32(head, FileHeaderSize);
    if (!knownHeaderSize(headerSize))
        invalid(messages::BmpUnknownHeader, std::to_string(headerSize));
    if (fileSize < FileHeaderSize + headerSize) headerCut(head, fileSize);
    const InfoFields f = readInfo(head.subspan(FileHeaderSize, headerSize));

    if (f.planes != 1) invalid(messages::BmpPlanes, std::to_string(f.planes));
    const auto size = [&](std::int64_t height) {
        return std::to_string(f.width) + " x " + std::to_string(height);
    };
    if (f.width <= 0 || f.height == 0) invalid(messages::BmpSides, size(f.height));
    const std::int64_t height = f.height < 0 ? -f.height : f.height;
    if (f.width > MaxPictureSide || height > MaxPictureSide || f.width * height > MaxPicturePixels)
        invalid(messages::BmpTooLarge, size(height));

    Layout layout;
    layout.width = static_cast<std::int32_t>(f.width);
    layout.height = static_cast<std::int32_t>(height);
    layout.topDown = f.height < 0;
    layout.bitsPerPixel = f.bitCount;
    const std::size_t maskBytesAfterHeader = chooseEncoding(f, head, fileSize, headerSize, layout);
    if (layout.encoding == Encoding::BitFields) {
        if (!usableMasks(layout.masks, f.bitCount)) invalid(messages::BmpMasks);
        layout.alphaMask = usableAlphaMask(layout.alphaMask, layout.masks, f.bitCount);
    }
    if (layout.encoding != Encoding::Rle8 && layout.encoding != Encoding::Rle4)
        layout.rowStride = static_cast<std::size_t>(
            (static_cast<std::uint64_t>(f.width) * f.bitCount + 31) / 32 * 4);

    // Pixels start at the file header's offset: never inside the headers,
    // and a file cut before it is a short file.
    const std::uint64_t headersEnd = FileHeaderSize + headerSize + maskBytesAfterHeader;
    if (pixelOffset < headersEnd) invalid(messages::BmpPixelOffset, std::to_string(pixelOffset));
    if (pixelOffset > fileSize) pixelsCut(layout, 0);
    layout.pixelOffset = pixelOffset;

    if (f.bitCount <= 8) {
        // The palette holds what the header declares, at most 2^bpp colours,
        // and no more than fits before the pixels.
        const std::uint64_t most = std::uint64_t{1} << f.bitCount;
        const std::uint64_t declared =
            f.coloursUsed == 0 ? most : std::min<std::uint64_t>(f.coloursUsed, most);
        const std::uint64_t room = (pixelOffset - headersEnd) / f.paletteEntrySize;
        readPalette(head, static_cast<std::size_t>(headersEnd),
                    static_cast<std::size_t>(std::min(declared, room)), f.paletteEntrySize,
                    layout.colours);
    }
    requirePixelData(layout, fileSize - pixelOffset);
    return layout;
}

}  // namespace quintarel::bmp
