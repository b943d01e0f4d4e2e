/*
 * Finds a metafile's natural size in pixels from its headers alone. readMetafileSize reads up to
 * 88 bytes of head through a SourceWindow and picks one of three layouts. A placeable header
 * scales its bounding box by its units per inch. An enhanced header uses its frame in hundredths
 * of a millimetre, or its device bounds. A plain Windows metafile is scanned record by record for
 * SetWindowExt. Malformed headers throw InvalidMetafile through invalid(). A plain metafile
 * without that record gives 0 x 0.
 */
#include "metafile_reader.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "little_endian.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

[[noreturn]] void invalid() { throw PlatformError(messages::InvalidMetafile); }

// Enhanced metafiles.
constexpr std::uint32_t EmrHeader = 1;
constexpr std::uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t EmfHeaderMinSize = 88;
constexpr std::int64_t HundredthsMmPerInch = 2540;

// Windows metafiles.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t MetaHeaderSize = 18;
constexpr std::uint16_t MetaHeaderWords = 9;
constexpr std::uint16_t SetWindowExt = 0x020C;
constexpr std::uint16_t MetaEof = 0x0000;

// a * b / c rounded to the nearest integer (halves away from zero), kept in
// the int32 range; c > 0.
std::int32_t scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t product = a * b;
    // Rounds half away from zero on both signs. For example, with product 7 and c 2, (7 + 1) / 2 =
    // 4, and -7 gives -4.
    const std::int64_t q = product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        q, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t nonNegative(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

// The most of the file's start that the enhanced and placeable headers use.
constexpr std::size_t HeadSize = std::max(EmfHeaderMinSize, PlaceableSize + MetaHeaderSize);

bool looksEnhanced(std::span<const std::uint8_t> file) {
    return file.size() >= EmfHeaderMinSize && readU32(file, 0) == EmrHeader &&
           readU32(file, 40) == EmfSignature;
}

PictureSize enhancedSize(std::span<const std::uint8_t> file, std::uint64_t fileSize) {
    const std::uint64_t headerSize = readU32(file, 4);
    const std::uint64_t totalBytes = readU32(file, 48);
    const std::uint32_t records = readU32(file, 52);
    // The header must be at least 88 bytes and a multiple of 4, and must lie within totalBytes,
    // which must lie within the file. At least one record is required.
    if (headerSize < EmfHeaderMinSize || headerSize % 4 != 0 || headerSize > totalBytes ||
        totalBytes > fileSize || records == 0)
        invalid();
    // One side at a time: frame first, inclusive device bounds when the frame is empty.
    auto side = [&](std::size_t boundsLow, std::size_t frameLow) {
        const std::int64_t frame =
            std::int64_t{readI32(file, frameLow + 8)} - readI32(file, frameLow);
        const std::int32_t fromFrame = scaled(frame, ScreenPixelsPerInch, HundredthsMmPerInch);
        // A frame of zero or negative extent falls back to the bounds, which include both edges:
        // left 0 and right 99 give 100.
        if (fromFrame > 0) return fromFrame;
        return nonNegative(std::int64_t{readI32(file, boundsLow + 8)} - readI32(file, boundsLow) +
                           1);
    };
    return {side(8, 24), side(12, 28)};
}

bool validMetaHeader(std::span<const std::uint8_t> file, std::size_t at) {
    if (file.size() < at + MetaHeaderSize) return false;
    const std::uint16_t type = readU16(file, at);
    const std::uint16_t words = readU16(file, at + 2);
    const std::uint16_t version = readU16(file, at + 4);
    const std::uint32_t sizeWords = readU32(file, at + 6);
    // Type 1 or 2, a 9-word header, version 0x0100 or 0x0300, and a stated size of at least the
    // header itself.
    return (type == 1 || type == 2) && words == MetaHeaderWords &&
           (version == 0x0100 || version == 0x0300) && sizeWords >= MetaHeaderWords;
}

PictureSize placeableSize(std::span<const std::uint8_t> file) {
    // The ordinary 18-byte header follows the 22-byte placeable one, and must be valid too.
    if (file.size() < PlaceableSize || !validMetaHeader(file, PlaceableSize)) invalid();
    const std::int64_t left = readI16(file, 6);
    const std::int64_t top = readI16(file, 8);
    const std::int64_t right = readI16(file, 10);
    const std::int64_t bottom = readI16(file, 12);
    // A box 1440 units wide at 1440 units per inch is one inch, so its width is
    // ScreenPixelsPerInch pixels.
    const std::int64_t unitsPerInch = readU16(file, 14);
    // The checksum is not checked: writers often get it wrong.
    if (unitsPerInch == 0 || right <= left || bottom <= top) invalid();
    return {scaled(right - left, ScreenPixelsPerInch, unitsPerInch),
            scaled(bottom - top, ScreenPixelsPerInch, unitsPerInch)};
}

PictureSize plainSize(std::span<const std::uint8_t> head, SourceWindow& file) {
    if (!validMetaHeader(head, 0)) invalid();
    // Records: size in 16-bit words (including these 6 bytes), function, parameters.
    const std::uint64_t fileSize = file.size();
    std::uint64_t at = MetaHeaderSize;
    // at never passes fileSize, because each step is at most fileSize - at; the loop runs while a
    // record head of 6 bytes still fits.
    while (fileSize - at >= 6) {
        // Ten bytes are asked for so that SetWindowExt's two parameters come with the record head.
        const auto record = file.at(at, 10);
        if (record.size() < 6) break;  // shrunk since opened
        // The size is in 16-bit words, so 5 words is 10 bytes.
        const std::uint64_t bytes = std::uint64_t{readU32(record, 0)} * 2;
        const std::uint16_t function = readU16(record, 4);
        // The scan stops at the end record, at a size under 6 (a size of 0 would never advance),
        // or at a record running past the file. Each of these gives 0 x 0.
        if (function == MetaEof || bytes < 6 || bytes > fileSize - at) break;
        if (function == SetWindowExt && bytes >= 10) {
            if (record.size() < 10) break;
            const std::int64_t height = readI16(record, 6);  // parameters are stored last first
            const std::int64_t width = readI16(record, 8);
            // Negative extents are taken by their magnitude, so -32768 becomes 32768.
            return {nonNegative(width < 0 ? -width : width),
                    nonNegative(height < 0 ? -height : height)};
        }
        at += bytes;
    }
    return {0, 0};
}

}  // namespace

PictureSize readMetafileSize(ByteSource& source) {
    SourceWindow file(source, std::size_t{64} << 10);
    // Up to 88 bytes are read, fewer when the file itself is shorter.
    const std::size_t headLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), HeadSize));
    const auto head = file.at(0, headLength);
    if (head.size() < headLength) invalid();  // shrunk since opened
    // The placeable key is tested first, and only when at least 4 bytes are present.
    if (head.size() >= 4 && readU32(head, 0) == PlaceableKey) return placeableSize(head);
    if (looksEnhanced(head)) return enhancedSize(head, file.size());
    return plainSize(head, file);
}

PictureSize readMetafileSize(std::span<const std::uint8_t> file) {
    MemorySource source(file);
    return readMetafileSize(source);
}

}  // namespace quintarel
