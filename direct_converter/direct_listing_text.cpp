/*
 * Writes the direct listing as raw text bytes for bitmaps that the scan covers, and falls back to
 * writeDirectListing otherwise. The options become a word maker with its flags fixed at compile
 * time. Hexadecimal output is laid out as fixed-width lines in reserved writer space, or in
 * ordered two-thread chunks for large pictures. Decimal output goes value by value through the
 * writer's packing rule.
 */
#include "direct_listing_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "direct_listing.h"
#include "listing_vocabulary.h"
#include "number_text_tables.h"
#include "ordered_chunks.h"

namespace quintarel {

namespace {

// Hexadecimal: 16 four-digit words pass 62 characters, so every line but
// the last holds 16 pixels.
constexpr std::size_t WordsPerLine = DataLineWriter::FullPending / ColourWordDigits + 1;
// Chunking is used only past this many lines and only from the target's two-thread threshold.
constexpr std::size_t LinesPerChunk = 8192;
// Below this many pixels the digits are made as they are needed: filling
// the tables would cost more than it saves.
constexpr std::size_t TablesFrom = std::size_t{1} << 16;

// Same text as the size line that writeDirectListing writes, so both paths begin alike.
std::string sizeLine(const PictureSize& size) {
    return "Data " + std::to_string(size.PictureWidth) + "," + std::to_string(size.PictureHeight);
}

// The colour word with the options fixed for the whole loop: the three that
// decide it are constants here, the rest carried as given.
template <bool Sprite, bool White, bool Black>
struct WordOf {
    ListingOptions options;
    // Overwrites the three flags with the template values; through withWordOf these always equal
    // the given ones.
    explicit WordOf(ListingOptions given) : options(given) {
        options.sprite = Sprite;
        options.whiteTransparent = White;
        options.blackTransparent = Black;
    }
    ColourWord operator()(std::uint32_t c) const {
        return makeColourWord(static_cast<PixelColour>(c), options);
    }
};

template <typename Visit>
void withWordOf(const ListingOptions& o, Visit&& visit) {
    // Packs the three flags into 0 to 7. For example, sprite with black-transparent gives 4|1 = 5
    // and selects WordOf<true, false, true>, so each visit body is compiled once per combination.
    const int key =
        (o.sprite ? 4 : 0) | (o.whiteTransparent ? 2 : 0) | (o.blackTransparent ? 1 : 0);
    switch (key) {
        case 0:
            return visit(WordOf<false, false, false>(o));
        case 1:
            return visit(WordOf<false, false, true>(o));
        case 2:
            return visit(WordOf<false, true, false>(o));
        case 3:
            return visit(WordOf<false, true, true>(o));
        case 4:
            return visit(WordOf<true, false, false>(o));
        case 5:
            return visit(WordOf<true, false, true>(o));
        case 6:
            return visit(WordOf<true, true, false>(o));
        default:
            return visit(WordOf<true, true, true>(o));
    }
}

struct PairDigits {
    // Makes the digits on the fly; used below TablesFrom pixels in place of the precomputed hex
    // table.
    char* write(char* out, std::uint16_t word) const {
        return writeNumberText(out, word, ColourWordDigits, true);
    }
};

// Lines [first, end) of `count` pixels, at `p`; returns their end.
template <typename Digits, typename Word>
char* hexLines(const Digits& digits, const Word& wordOf, const std::uint32_t* pixels,
               std::size_t count, std::size_t first, std::size_t end, std::string_view lineEnd,
               char* p) {
    for (std::size_t line = first; line < end; ++line) {
        const std::uint32_t* from = pixels + line * WordsPerLine;
        const std::size_t n = std::min(WordsPerLine, count - line * WordsPerLine);
        std::memcpy(p, "Data ", 5);
        p += 5;
        if (n == WordsPerLine) {
            for (std::size_t i = 0; i < WordsPerLine; ++i) p = digits.write(p, wordOf(from[i]));
        } else {
            for (std::size_t i = 0; i < n; ++i) p = digits.write(p, wordOf(from[i]));
        }
        std::memcpy(p, lineEnd.data(), lineEnd.size());
        p += lineEnd.size();
    }
    return p;
}

template <typename Digits, typename Word>
void writeHex(const Digits& digits, const Word& wordOf, const std::uint32_t* pixels,
              std::size_t count, const ListingTarget& target, DataLineWriter& writer) {
    // Rounds up: 33 pixels at 16 per line need (33 + 15) / 16 = 3 lines.
    const std::size_t lines = (count + WordsPerLine - 1) / WordsPerLine;
    // This is the widest line; a short last line uses less, and the pointer that hexLines returns
    // gives the true end.
    const std::size_t lineBytes = 5 + WordsPerLine * ColourWordDigits + target.lineEnd.size();
    if (count >= target.twoThreadsFrom && lines > LinesPerChunk) {
        // Bytes still pending go out first, so the chunks follow them in order.
        writer.flush();
        const std::size_t chunks = (lines + LinesPerChunk - 1) / LinesPerChunk;
        formatChunksInOrder(
            chunks, 2,
            [&](std::size_t chunk, std::string& out) {
                const std::size_t first = chunk * LinesPerChunk;
                const std::size_t end = std::min(lines, first + LinesPerChunk);
                // Sized for full lines, then trimmed to the written end, which is shorter only in
                // the chunk holding the last line.
                out.resize((end - first) * lineBytes);
                char* stop =
                    hexLines(digits, wordOf, pixels, count, first, end, target.lineEnd, out.data());
                out.resize(static_cast<std::size_t>(stop - out.data()));
            },
            target.bytes);
        return;
    }
    // Smaller listings reserve one full line at a time and advance past what was written.
    for (std::size_t line = 0; line < lines; ++line)
        writer.advance(hexLines(digits, wordOf, pixels, count, line, line + 1, target.lineEnd,
                                writer.reserve(lineBytes)));
}

// Decimal: every value's length differs, so the packer's rule runs value by value.
template <typename Word>
void writeDecimal(const Word& wordOf, const std::uint32_t* pixels, std::size_t count,
                  DataLineWriter& writer) {
    writer.startSection();
    if (count < TablesFrom) {
        char text[MaxNumberTextLength];
        for (std::size_t i = 0; i < count; ++i) {
            const char* end = writeNumberText(text, wordOf(pixels[i]), ColourWordDigits, false);
            // Only the final pixel is flagged as last, which closes the listing.
            writer.add(text, static_cast<std::size_t>(end - text), i + 1 == count);
        }
        return;
    }
    // For large pictures, the decimal text of every 16-bit word is made once and indexed by word
    // value.
    const NumberTexts texts(
        0x10000, [](std::size_t w) { return static_cast<std::int32_t>(w); }, ColourWordDigits,
        false);
    for (std::size_t i = 0; i < count; ++i) {
        const NumberTexts::Entry& e = texts[wordOf(pixels[i])];
        writer.add(e.text, e.length, i + 1 == count);
    }
}

}  // namespace

void writeDirectListingText(const WorkingPicture& picture, const PictureSize& size,
                            const ListingOptions& options, const ListingTarget& target) {
    // An icon, a metafile or a size beyond the bitmap: pixel by pixel, as the window does.
    if (!scanCoversBitmap(picture, size)) {
        writeDirectListing(picture, size, options, target.lines);
        return;
    }
    // The size line replaces the sink's contents before any Data bytes reach target.bytes.
    target.lines.replaceAll(sizeLine(size));
    const std::uint32_t* pixels = picture.pixelData();
    // Widened before multiplying, so the product of the two 32-bit sizes does not overflow.
    const std::size_t count =
        static_cast<std::size_t>(size.PictureWidth) * static_cast<std::size_t>(size.PictureHeight);
    DataLineWriter writer(target.bytes, target.lineEnd, options.hexadecimal);
    withWordOf(options, [&](const auto& wordOf) {
        // Hexadecimal uses pair digits below TablesFrom pixels and the shared hex word table from
        // there up.
        if (!options.hexadecimal)
            writeDecimal(wordOf, pixels, count, writer);
        else if (count < TablesFrom)
            writeHex(PairDigits{}, wordOf, pixels, count, target, writer);
        else
            writeHex(HexWordTexts::get(), wordOf, pixels, count, target, writer);
    });
    // Sends whatever the writer still holds, including all decimal output and any partial line.
    writer.flush();
}

}  // namespace quintarel
