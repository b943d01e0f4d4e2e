#include "indexed_listing_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "hex_pair_lines.h"
#include "known_slots.h"
#include "large_buffer.h"
#include "listing_vocabulary.h"
#include "number_text_tables.h"
#include "ordered_chunks.h"

namespace quintarel {

namespace {

// Each colour's lowest usable slot, 0 when no usable slot holds it: the
// census's table of known colours, given the slots from the lowest up.
class SlotOf {
  public:
    explicit SlotOf(const ColourSlots& table) {
        for (std::int32_t s = 1; s <= ColourSlots::UsableSlots; ++s) {
            const PixelColour c = table.slot(s);
            if (table.lowestSlot(c, s) == s)
                known_.add(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(s));
        }
        known_.view(view_);
    }
    std::int32_t operator()(std::uint32_t c) const {
        return static_cast<std::int32_t>(view_.slotOf(c));
    }

  private:
    KnownColours known_;
    KnownColours::View view_;
};

IndexedListingResult notFound(const WorkingPicture& picture, const PictureSize& size,
                              std::size_t index) {
    const auto width = static_cast<std::size_t>(size.PictureWidth);
    const auto column = static_cast<std::int32_t>(index % width);
    const auto row = static_cast<std::int32_t>(index / width);
    return {IndexedOutcome::NotInFixedTable, column, row, picture.readPixel(column, row)};
}

constexpr std::size_t NoneMissing = static_cast<std::size_t>(-1);
// Lines of the data lines on two threads hold this many lines a chunk.
constexpr std::size_t LinesPerChunk = 8192;

// Data lines of texts that all have `length` characters (`Length` when it
// is not 0), `lines` of them from pixel `first`, `count` pixels in all, at
// `p`; returns their end. At a pixel no usable slot holds, its index goes
// into `missing` and the end of the lines before its line is returned.
template <std::size_t Length, typename SlotAt>
char* equalLengthLines(std::size_t first, std::size_t lines, std::size_t count,
                       const SlotAt& slotAt, const NumberTexts& texts, std::size_t length,
                       std::string_view lineEnd, char* p, std::size_t& missing) {
    if (Length != 0) length = Length;
    // Local copies: the byte stores below cannot change them, so they are
    // not read again for every pixel.
    const SlotAt slotOf = slotAt;
    std::array<char, Length * ColourSlots::UsableSlots + 1> local;
    if constexpr (Length != 0)
        for (std::size_t s = 0; s < ColourSlots::UsableSlots; ++s)
            std::memcpy(&local[s * Length], texts[s].text, Length);
    const std::size_t perLine = DataLineWriter::FullPending / length + 1;
    if constexpr (requires { slotOf.hexAddend; })
        if (Length == PixelNumberDigits && perLine == HexPairsPerLine && slotOf.hexAddend)
            return first >= count ? p
                                  : hexPairLines(slotOf.bytes + first, lines, count - first,
                                                 *slotOf.hexAddend, lineEnd, p);
    for (std::size_t line = 0; line < lines && first < count; ++line, first += perLine) {
        const std::size_t n = std::min(perLine, count - first);
        char* const start = p;
        std::memcpy(p, "Data ", 5);
        p += 5;
        for (std::size_t i = first; i < first + n; ++i) {
            const std::int32_t s = slotOf(i);
            if (s == 0) {
                missing = i;
                return start;
            }
            const auto at = static_cast<std::size_t>(s - 1);
            if constexpr (Length != 0)
                std::memcpy(p, &local[at * Length], Length);
            else
                std::memcpy(p, texts[at].text, length);
            p += length;
        }
        std::memcpy(p, lineEnd.data(), lineEnd.size());
        p += lineEnd.size();
    }
    return p;
}

// Pixel i's slot from the census's bytes (slot less one each). Where every
// slot's number text is two hexadecimal digits of slot less one plus an
// addend, that addend (mod 256), for lines made without the texts.
struct SlotByte {
    const std::uint8_t* bytes;
    std::optional<std::uint8_t> hexAddend;
    std::int32_t operator()(std::size_t i) const { return std::int32_t{bytes[i]} + 1; }
};

// Data lines of texts that all have `length` characters. When more than one
// chunk of lines is to be made and every pixel has its slot (slot bytes), a
// chunk at a time into buffers of their own, on `threads` threads.
template <std::size_t Length, typename SlotAt>
bool writeEqualLengths(std::size_t count, const SlotAt& slotAt, const NumberTexts& texts,
                       std::size_t length, const ListingTarget& target, unsigned threads,
                       DataLineWriter& writer, std::size_t& missing) {
    const std::size_t perLine = DataLineWriter::FullPending / length + 1;
    const std::size_t lineBytes = 5 + perLine * length + target.lineEnd.size();
    const std::size_t lines = (count + perLine - 1) / perLine;
    constexpr bool neverMissing = std::is_same_v<SlotAt, SlotByte>;
    if ((threads > 1 || neverMissing) && lines > LinesPerChunk) {
        writer.flush();
        formatChunksInOrder((lines + LinesPerChunk - 1) / LinesPerChunk, threads,
                            [&](std::size_t chunk, ChunkText& out) {
                                std::size_t none = 0;
                                resizePopulated(out, LinesPerChunk * lineBytes);
                                const char* end = equalLengthLines<Length>(
                                    chunk * LinesPerChunk * perLine, LinesPerChunk, count, slotAt,
                                    texts, length, target.lineEnd, out.data(), none);
                                out.resize(static_cast<std::size_t>(end - out.data()));
                            },
                            target.bytes);
        return true;
    }
    // As many lines at a time as the writer takes at once.
    const std::size_t batch = std::max<std::size_t>(1, DataLineWriter::MaxReserve / lineBytes);
    for (std::size_t first = 0; first < count; first += batch * perLine) {
        missing = NoneMissing;
        writer.advance(equalLengthLines<Length>(first, batch, count, slotAt, texts, length,
                                                target.lineEnd, writer.reserve(batch * lineBytes),
                                                missing));
        if (missing != NoneMissing) {
            writer.flush();
            return false;
        }
    }
    writer.flush();
    return true;
}

// `slotAt` as it is, or for slot bytes with the addend its texts allow.
template <typename SlotAt>
const SlotAt& withHexPairs(const SlotAt& slotAt, const NumberTexts& /*texts*/) {
    return slotAt;
}
SlotByte withHexPairs(SlotByte slotAt, const NumberTexts& texts) {
    slotAt.hexAddend = hexPairAddend(texts);
    return slotAt;
}

// The data lines: `slotAt(i)` is pixel i's slot, 0 when no usable slot
// holds it, which ends the listing with the pixel's index in `missing`.
template <typename SlotAt>
bool writePixelNumbers(std::size_t count, const SlotAt& slotAt, const IndexedListingInput& input,
                       const IndexedCheckResult& passed, const ListingTarget& target,
                       unsigned threads, std::size_t& missing) {
    // texts[s - 1] is slot s's pixel number, (s - 1) + addend; the check keeps it in range.
    const NumberTexts texts(
        ColourSlots::UsableSlots,
        [&](std::size_t i) { return static_cast<std::int32_t>(i) + passed.addend; },
        PixelNumberDigits, input.options.hexadecimal);
    DataLineWriter writer(target.bytes, target.lineEnd, input.options.hexadecimal);

    const std::size_t length = input.options.hexadecimal ? texts.commonLength() : 0;
    if (length == 0) {
        // Texts of differing lengths: the packer's rule, value by value.
        writer.startSection();
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t s = slotAt(i);
            if (s == 0) {
                missing = i;
                return false;
            }
            const NumberTexts::Entry& e = texts[static_cast<std::size_t>(s - 1)];
            writer.add(e.text, e.length, i + 1 == count);
        }
        writer.flush();
        return true;
    }
    // Texts of one length: every line but the last holds the same number of
    // them. Two digits, the usual length, are copied as a constant length.
    constexpr std::size_t Usual = PixelNumberDigits;
    const SlotAt lines = withHexPairs(slotAt, texts);
    return length == Usual ? writeEqualLengths<Usual>(count, lines, texts, length, target, threads,
                                                      writer, missing)
                           : writeEqualLengths<0>(count, lines, texts, length, target, threads,
                                                  writer, missing);
}

std::size_t pixelCount(const PictureSize& size) {
    return static_cast<std::size_t>(size.PictureWidth) *
           static_cast<std::size_t>(size.PictureHeight);
}

}  // namespace

IndexedListingResult writeIndexedListingText(const WorkingPicture& picture, const PictureSize& size,
                                             const IndexedListingInput& input,
                                             const IndexedCheckResult& passed,
                                             const ColourTables& tables,
                                             const ListingTarget& target) {
    // An icon, a metafile or a size beyond the bitmap: pixel by pixel, as the window does.
    if (!scanCoversBitmap(picture, size))
        return writeIndexedListing(picture, size, input, passed, tables, target.lines);

    writeIndexedHead(size, input, tables, target.lines);
    const std::uint32_t* pixels = picture.pixelData();
    const SlotOf slotOf(tables.ColourTable);
    std::size_t missing = 0;
    if (!writePixelNumbers(
            pixelCount(size), [&slotOf, pixels](std::size_t i) { return slotOf(pixels[i]); }, input,
            passed, target, 1, missing))
        return notFound(picture, size, missing);
    return {};
}

void writeIndexedListingText(const std::uint8_t* slots, const PictureSize& size,
                             const IndexedListingInput& input, const IndexedCheckResult& passed,
                             const ColourTables& tables, const ListingTarget& target) {
    writeIndexedHead(size, input, tables, target.lines);
    // Every pixel has its slot: the lines may be made on two threads.
    const std::size_t count = pixelCount(size);
    std::size_t missing = 0;
    writePixelNumbers(count, SlotByte{slots, std::nullopt}, input, passed, target,
                      target.threadsFor(count), missing);
}

}  // namespace quintarel
