/*
 * Checks the start of an .ico file and returns the size its first directory entry gives.
 * readIconSize reads the 6-byte directory head and the first 16-byte entry through a SourceWindow.
 * It checks the directory fields and the entry's byte range against the file size, then reads up
 * to 40 bytes of the first image. The image must pass isDib or isPng. Every failure goes through
 * invalid(), so callers see only PlatformError(InvalidIcon). The span overload wraps the bytes in
 * a MemorySource and runs the same path.
 */
#include "icon_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "little_endian.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::uint16_t IconType = 1;
constexpr std::uint32_t DibHeaderSize = 40;
constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t PngHeadSize = 8 + 8 + 13;  // signature, IHDR length and type, IHDR body
// max(40, 29) = 40, which is enough bytes for either image check.
constexpr std::size_t ImageHeadSize = std::max<std::size_t>(DibHeaderSize, PngHeadSize);

[[noreturn]] void invalid() { throw PlatformError(messages::InvalidIcon); }

// Takes only a 40-byte header with a positive width, a positive even height, one plane and a bit
// count from the list. A 16x16 icon therefore stores height 32.
bool isDib(std::span<const std::uint8_t> image) {
    if (image.size() < DibHeaderSize || readU32(image, 0) != DibHeaderSize) return false;
    // The height covers the colour image and its mask, one above the other.
    const std::int32_t width = readI32(image, 4);
    const std::int32_t height = readI32(image, 8);
    const std::uint16_t planes = readU16(image, 12);
    const std::uint16_t bits = readU16(image, 14);
    const bool knownBits =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return width > 0 && height > 0 && height % 2 == 0 && planes == 1 && knownBits;
}

bool isPng(std::span<const std::uint8_t> image) {
    if (image.size() < PngHeadSize ||
        !std::equal(PngSignature.begin(), PngSignature.end(), image.begin()))
        return false;
    // PNG stores lengths most significant byte first, but readU32 reads little-endian, so the
    // length 13 reads as 0x0D000000.
    const bool ihdr = readU32(image, 8) == 0x0D000000u &&  // big-endian 13
                      image[12] == 'I' && image[13] == 'H' && image[14] == 'D' && image[15] == 'R';
    // The IHDR width and height sit at 16 and 20. Only a test against zero is made, so byte order
    // does not matter here.
    const bool hasSize = (readU32(image, 16) != 0) && (readU32(image, 20) != 0);
    return ihdr && hasSize;
}

}  // namespace

PictureSize readIconSize(ByteSource& source) {
    // Only the directory's head, its first entry and the start of the first
    // image are read.
    SourceWindow file(source, DirectorySize + EntrySize);
    // This is the size of the whole source. file.at() can still return fewer bytes than asked for,
    // which the check after it catches.
    const std::uint64_t fileSize = file.size();
    if (fileSize < DirectorySize + EntrySize) invalid();
    const auto directory = file.at(0, DirectorySize + EntrySize);
    if (directory.size() < DirectorySize + EntrySize) invalid();  // shrunk since opened
    const std::uint16_t reserved = readU16(directory, 0);
    const std::uint16_t type = readU16(directory, 2);
    const std::uint16_t count = readU16(directory, 4);
    if (reserved != 0 || type != IconType || count == 0) invalid();
    // Done in 64 bits; the largest count, 65535, gives 6 + 65535 * 16 = 1048566. For count 2 the
    // directory ends at 38.
    const std::uint64_t directoryEnd = DirectorySize + std::uint64_t{count} * EntrySize;
    if (directoryEnd > fileSize) invalid();

    const std::size_t entry = DirectorySize;
    const std::uint64_t bytes = readU32(directory, entry + 8);
    const std::uint64_t offset = readU32(directory, entry + 12);
    // bytes is checked against fileSize first, so fileSize - bytes cannot wrap, and the sum offset
    // + bytes is never formed. For example, with fileSize 1000 and bytes 500, an offset of 600 is
    // refused.
    if (offset < directoryEnd || bytes > fileSize || offset > fileSize - bytes) invalid();
    const std::int32_t width = directory[entry] == 0 ? 256 : directory[entry];
    const std::int32_t height = directory[entry + 1] == 0 ? 256 : directory[entry + 1];

    // The image's own header: as much of it as the image holds.
    const auto image =
        file.at(offset, static_cast<std::size_t>(std::min<std::uint64_t>(bytes, ImageHeadSize)));
    if (!isDib(image) && !isPng(image)) invalid();
    return {width, height};
}

PictureSize readIconSize(std::span<const std::uint8_t> file) {
    MemorySource source(file);
    return readIconSize(source);
}

}  // namespace quintarel
