#include "direct_listing_text.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "colour_word_of.h"
#include "direct_hex_lines.h"
#include "direct_listing.h"
#include "large_buffer.h"
#include "listing_vocabulary.h"
#include "number_text_tables.h"
#include "ordered_chunks.h"

namespace quintarel {

namespace {

constexpr std::size_t LinesPerChunk = 8192;
// Decimal values are taken this many pixels at a time.
constexpr std::size_t BlockPixels = LinesPerChunk * WordsPerLine;
// Below this many pixels decimal texts are made as they are needed: filling
// the table would cost more than it saves.
constexpr std::size_t TablesFrom = std::size_t{1} << 16;

std::string sizeLine(const PictureSize& size) {
    return "Data " + std::to_string(size.PictureWidth) + "," + std::to_string(size.PictureHeight);
}

// The pixels of a whole picture in memory.
struct WholePixels {
    const std::uint32_t* pixels;
    const std::uint32_t* at(std::size_t /*block*/, std::size_t first, std::size_t /*count*/,
                            PixelBuffer& /*scratch*/) const {
        return pixels + first;
    }
};

// Pixels read from the file as they are needed. Where the rows can be read
// by place, each thread reads its own block's rows; else block k is taken
// just after block k - 1, whichever thread formats it, and the first
// failure is thrown to every thread that waits for its turn.
class StreamedPixels {
  public:
    explicit StreamedPixels(RowSource& rows)
        : rows_(rows), byPlace_(rows.readsAnyRow()), stream_(rows) {}

    const std::uint32_t* at(std::size_t block, std::size_t first, std::size_t count,
                            PixelBuffer& scratch) {
        if (byPlace_) return readByPlace(first, count, scratch);
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return next_ == block || failed_; });
        if (failed_) std::rethrow_exception(failed_);
        try {
            resizePopulated(scratch, count);
            stream_.take(count, scratch.data());
        } catch (...) {
            failed_ = std::current_exception();
            turn_.notify_all();
            throw;
        }
        ++next_;
        turn_.notify_all();
        return scratch.data();
    }

  private:
    // The whole rows that hold pixels [first, first + count).
    const std::uint32_t* readByPlace(std::size_t first, std::size_t count,
                                     PixelBuffer& scratch) const {
        const auto width = static_cast<std::size_t>(rows_.width());
        const std::size_t firstRow = first / width;
        const std::size_t rows = (first + count + width - 1) / width - firstRow;
        resizePopulated(scratch, rows * width);
        rows_.readRowsAt(firstRow, rows, scratch.data());
        return scratch.data() + (first - firstRow * width);
    }

    RowSource& rows_;
    bool byPlace_;
    PixelStream stream_;
    std::mutex mutex_;
    std::condition_variable turn_;
    std::size_t next_ = 0;
    std::exception_ptr failed_;
};

// The lines are made a chunk at a time into a buffer of their own, on two
// threads where the target allows more than one, and passed on in order.
template <typename Pixels>
void writeHex(const ListingOptions& options, Pixels& pixels, std::size_t count,
              const ListingTarget& target, DataLineWriter& writer) {
    const std::size_t lines = (count + WordsPerLine - 1) / WordsPerLine;
    const std::size_t lineBytes = 5 + WordsPerLine * ColourWordDigits + target.lineEnd.size();
    const std::size_t blocks = (lines + LinesPerChunk - 1) / LinesPerChunk;
    // Block k: lines [k * LinesPerChunk, ...), their pixels from `first`.
    const auto blockPixels = [&](std::size_t block, std::size_t& first, std::size_t& blockLines,
                                 PixelBuffer& scratch) {
        const std::size_t firstLine = block * LinesPerChunk;
        blockLines = std::min(lines, firstLine + LinesPerChunk) - firstLine;
        first = firstLine * WordsPerLine;
        return pixels.at(block, first, std::min(count - first, blockLines * WordsPerLine), scratch);
    };
    if (lines > LinesPerChunk) {
        writer.flush();
        formatChunksInOrder(
            blocks, target.threadsFor(count),
            [&](std::size_t block, ChunkText& out) {
                thread_local PixelBuffer scratch;
                std::size_t first = 0;
                std::size_t blockLines = 0;
                const std::uint32_t* from = blockPixels(block, first, blockLines, scratch);
                resizePopulated(out, blockLines * lineBytes);
                char* stop = directHexLines(options, from, count - first, blockLines,
                                            target.lineEnd, out.data());
                out.resize(static_cast<std::size_t>(stop - out.data()));
            },
            target.bytes);
        return;
    }
    // One block: as many lines at a time as the writer takes at once.
    PixelBuffer scratch;  // not filled: pixels are read into it
    std::size_t first = 0;
    std::size_t blockLines = 0;
    const std::uint32_t* from = blockPixels(0, first, blockLines, scratch);
    const std::size_t batch = std::max<std::size_t>(1, DataLineWriter::MaxReserve / lineBytes);
    for (std::size_t line = 0; line < blockLines; line += batch) {
        const std::size_t n = std::min(batch, blockLines - line);
        writer.advance(directHexLines(options, from + line * WordsPerLine,
                                      count - line * WordsPerLine, n, target.lineEnd,
                                      writer.reserve(n * lineBytes)));
    }
}

// Decimal: every value's length differs, so the packer's rule runs value by value.
template <typename Word, typename Pixels>
void writeDecimal(const Word& wordOf, Pixels& pixels, std::size_t count, DataLineWriter& writer) {
    writer.startSection();
    PixelBuffer scratch;  // not filled: pixels are read into it
    const auto eachBlock = [&](auto&& add) {
        for (std::size_t first = 0, block = 0; first < count; first += BlockPixels, ++block) {
            const std::size_t n = std::min(BlockPixels, count - first);
            const std::uint32_t* from = pixels.at(block, first, n, scratch);
            for (std::size_t i = 0; i < n; ++i) add(from[i], first + i + 1 == count);
        }
    };
    if (count < TablesFrom) {
        char text[MaxNumberTextLength];
        eachBlock([&](std::uint32_t pixel, bool last) {
            const char* end = writeNumberText(text, static_cast<std::int32_t>(wordOf(pixel)),
                                              ColourWordDigits, false);
            writer.add(text, static_cast<std::size_t>(end - text), last);
        });
        return;
    }
    const NumberTexts texts(
        0x10000, [](std::size_t w) { return static_cast<std::int32_t>(w); }, ColourWordDigits,
        false);
    eachBlock([&](std::uint32_t pixel, bool last) {
        const NumberTexts::Entry& e = texts[wordOf(pixel)];
        writer.add(e.text, e.length, last);
    });
}

// The listing's data lines from `pixels`, `count` of them.
template <typename Pixels>
void writeDataLines(Pixels& pixels, std::size_t count, const ListingOptions& options,
                    const ListingTarget& target) {
    DataLineWriter writer(target.bytes, target.lineEnd, options.hexadecimal);
    withWordOf(options, [&](const auto& wordOf) {
        if (!options.hexadecimal)
            writeDecimal(wordOf, pixels, count, writer);
        else
            writeHex(options, pixels, count, target, writer);
    });
    writer.flush();
}

std::size_t pixelCount(const PictureSize& size) {
    return static_cast<std::size_t>(size.PictureWidth) *
           static_cast<std::size_t>(size.PictureHeight);
}

}  // namespace

void writeDirectListingText(const WorkingPicture& picture, const PictureSize& size,
                            const ListingOptions& options, const ListingTarget& target) {
    // An icon, a metafile or a size beyond the bitmap: pixel by pixel, as the window does.
    if (!scanCoversBitmap(picture, size)) {
        writeDirectListing(picture, size, options, target.lines);
        return;
    }
    target.lines.replaceAll(sizeLine(size));
    WholePixels pixels{picture.pixelData()};
    writeDataLines(pixels, pixelCount(size), options, target);
}

void writeDirectListingText(RowSource& rows, const ListingOptions& options,
                            const ListingTarget& target) {
    const PictureSize size{rows.width(), rows.height()};
    target.lines.replaceAll(sizeLine(size));
    StreamedPixels pixels(rows);
    writeDataLines(pixels, pixelCount(size), options, target);
}

}  // namespace quintarel
