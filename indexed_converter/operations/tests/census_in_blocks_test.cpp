// The census on two or four threads and the listing made from its bytes on
// two threads give what one thread gives: the same tables, result, slot
// bytes and listing, with every row read once (in order or by place), on
// pictures whose colours arrive late or in some blocks only, overflow at a
// block's edge or fill the table exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures.h"
#include "indexed_listing_text.h"
#include "picture_rows.h"
#include "row_census.h"
#include "streaming_line_sink.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// A picture's rows, counting those read; read in order, or by place from
// any thread.
class CountedRows final : public RowSource {
  public:
    explicit CountedRows(const WorkingPicture& picture, std::size_t failAtRow = SIZE_MAX,
                         bool byPlace = false)
        : picture_(picture), rows_(picture, failAtRow), failAtRow_(failAtRow), byPlace_(byPlace) {}
    std::int32_t width() const override { return rows_.width(); }
    std::int32_t height() const override { return rows_.height(); }
    void readRows(std::size_t count, std::uint32_t* out) override {
        rows_.readRows(count, out);
        read += count;
    }
    bool readsAnyRow() const override { return byPlace_; }
    void readRowsAt(std::size_t first, std::size_t count, std::uint32_t* out) const override {
        if (first + count > std::size_t(picture_.height()))
            throw std::logic_error("read past the last row");
        if (first + count > failAtRow_) throw std::runtime_error("read failed");
        const auto width = std::size_t(picture_.width());
        std::copy_n(picture_.pixelData() + first * width, count * width, out);
        read += count;
    }
    mutable std::atomic<std::size_t> read = 0;

  private:
    const WorkingPicture& picture_;
    PictureRows rows_;
    std::size_t failAtRow_;
    bool byPlace_;
};

struct Census {
    CensusResult result;
    ColourTables tables;
    SlotBytes slots;
    std::size_t rowsRead = 0;
};

Census census(const WorkingPicture& picture, const std::vector<Reduction>& reductions,
              unsigned threads, bool byPlace = false) {
    Census c;
    CountedRows rows(picture, SIZE_MAX, byPlace);
    c.result = takeCensusOfRows(rows, reductions, c.tables, c.slots, threads);
    c.rowsRead = rows.read;
    return c;
}

std::string listing(ListingFormat format, std::size_t twoThreadsFrom,
                    const std::function<void(const ListingTarget&)>& write) {
    std::string out;
    StreamingLineSink sink(
        format, [&](std::string_view b) { out.append(b); }, 1000);
    const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                               format == ListingFormat::Rtf ? "\\par\n" : "\n", twoThreadsFrom};
    write(target);
    sink.finish();
    return out;
}

constexpr std::uint32_t Clear = 0xFFFFFFFFu;

// Colour n of 32768 distinct ones that To32768 leaves as they are.
std::uint32_t colourNumber(std::uint32_t n) {
    const std::uint32_t m = (n * 7919u) & 0x7FFFu;
    return ((m & 0x1Fu) << 3) | (((m >> 5) & 0x1Fu) << 11) | (((m >> 10) & 0x1Fu) << 19);
}

// Pixel (x, y) is colour number colour(x, y), or clear for Clear.
WorkingPicture drawn(std::int32_t width, std::int32_t height,
                     const std::function<std::uint32_t(std::int32_t, std::int32_t)>& colour) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t n = colour(x, y);
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                n == Clear ? static_cast<std::uint32_t>(ClearPixel) : colourNumber(n);
        }
    return WorkingPicture::bitmap(width, height, pixels);
}

struct Picture {
    const char* name;
    WorkingPicture picture;
};

std::vector<Picture> pictures() {
    std::vector<Picture> p;
    // Blocks hold 65536 pixels: 128 rows of 512, 64 rows of 1025. In bands
    // of two or three rows every block meets about 50 colours first, most
    // of them while the other thread's block meets its own.
    p.push_back(
        {"512x640, 256 colours, new ones every few rows",
         drawn(512, 640, [](auto x, auto y) { return std::uint32_t((y * 2 / 5) ^ (x & 1)); })});
    p.push_back(
        {"512x640, the 257th colour at column 301, row 600", drawn(512, 640, [](auto x, auto y) {
             return x == 300 && y == 599 ? 999u : std::uint32_t(y * 2 / 5);
         })});
    p.push_back({"512x640, the 257th colour first in a block: column 1, row 385",
                 drawn(512, 640, [](auto x, auto y) {
                     return y < 384 ? std::uint32_t(x % 256) : y == 384 && x == 0 ? 999u : 7u;
                 })});
    p.push_back({"512x640, 257 colours once a second block's are counted",
                 drawn(512, 640, [](auto x, auto y) {
                     return y < 128 ? std::uint32_t(x % 200) : std::uint32_t(150 + x % 200);
                 })});
    p.push_back(
        {"512x640, colours first met in the last block", drawn(512, 640, [](auto x, auto y) {
             return y < 600 ? std::uint32_t(x % 3) : std::uint32_t(x % 256);
         })});
    // 16 blocks: every third meets colours first, the others none, so that
    // those finish before the blocks ahead of them are merged.
    p.push_back({"512x2048, new colours in every third block", drawn(512, 2048, [](auto x, auto y) {
                     const auto block = std::uint32_t(y / 128);
                     return block % 3 == 0 ? 4 + block * 8 + std::uint32_t(x % 8)
                                           : std::uint32_t(x % 4);
                 })});
    p.push_back(
        {"512x2048, the 257th colour in block 12 of 16", drawn(512, 2048, [](auto x, auto y) {
             const auto block = std::uint32_t(y / 128);
             return block % 3 == 0 ? block * 64 + std::uint32_t(x % 64) : std::uint32_t(x % 4);
         })});
    // Just over the size from which two threads are used. Some reductions
    // merge colours that differ in the low bits.
    p.push_back({"1025x1024 noise of 200 colours", noiseBitmap(1025, 1024, 200)});
    p.push_back({"1025x1024, 256 colours, clear pixels", drawn(1025, 1024, [](auto x, auto y) {
                     return (x + y) % 97 == 0 ? Clear : std::uint32_t((x * 7 + y) % 256);
                 })});
    p.push_back({"1025x1024 noise (overflow in block 0)", noiseBitmap(1025, 1024)});
    p.push_back({"1x300000 of 256 colours (no column 1, row 1)",
                 drawn(1, 300000, [](auto, auto y) { return std::uint32_t(y / 1172); })});
    p.push_back({"300000x1 (one row, one block)", noiseBitmap(300000, 1, 40)});
    return p;
}

TEST(CensusInBlocks, SeveralThreadsGiveWhatOneGives) {
    const std::vector<std::vector<Reduction>> reductionSets = {
        {}, {Reduction::To32768}, {Reduction::To4096, Reduction::To64}, {Reduction::To512}};
    constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();
    for (const Picture& p : pictures())
        for (const auto& reductions : reductionSets) {
            SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(reductions.size()) +
                         " reductions, first " +
                         (reductions.empty() ? "-" : std::to_string(int(reductions[0]))));
            const Census one = census(p.picture, reductions, 1);
            const Census two = census(p.picture, reductions, 2);
            const Census byPlace = census(p.picture, reductions, 2, true);
            const Census four = census(p.picture, reductions, 4);
            const Census fourByPlace = census(p.picture, reductions, 4, true);
            for (const Census* c : {&two, &byPlace, &four, &fourByPlace}) {
                SCOPED_TRACE(c == &two       ? "two in order"
                             : c == &byPlace ? "two by place"
                             : c == &four    ? "four in order"
                                             : "four by place");
                EXPECT_EQ(c->result.outcome, one.result.outcome);
                EXPECT_EQ(c->result.column, one.result.column);
                EXPECT_EQ(c->result.row, one.result.row);
                EXPECT_EQ(c->tables.ColourCount, one.tables.ColourCount);
                EXPECT_TRUE(c->tables.ColourTable == one.tables.ColourTable);
                EXPECT_EQ(c->rowsRead, std::size_t(p.picture.height()));
                if (one.result.outcome == CensusOutcome::Success) {
                    EXPECT_TRUE(c->slots == one.slots);
                }
            }
            if (one.result.outcome != CensusOutcome::Success) continue;

            const PictureSize size = takeSize(p.picture);
            const std::string countText = std::to_string(one.tables.ColourCount);
            struct Way {
                const char* addend;
                bool hexadecimal;
                ListingFormat format;
            };
            // Two-digit texts in whole-line chunks; texts of two and three
            // digits, and decimal ones, by the packer's rule.
            for (const Way way :
                 {Way{"0", true, ListingFormat::Text}, Way{"-3", true, ListingFormat::Rtf},
                  Way{"5", true, ListingFormat::Text}, Way{"5", false, ListingFormat::Rtf}}) {
                const IndexedListingInput input{
                    {.hexadecimal = way.hexadecimal}, way.addend, countText, false};
                ColourTables checked = one.tables;
                const IndexedCheckResult passed = checkIndexedListing(size, input, checked);
                if (passed.outcome != IndexedCheck::Ok) continue;
                const std::string expected =
                    listing(way.format, Never, [&](const ListingTarget& t) {
                        writeIndexedListingText(one.slots.data(), size, input, passed, one.tables,
                                                t);
                    });
                const std::string got = listing(way.format, 0, [&](const ListingTarget& t) {
                    writeIndexedListingText(two.slots.data(), size, input, passed, two.tables, t);
                });
                EXPECT_TRUE(got == expected) << way.addend << " hex " << way.hexadecimal;
            }
        }
}

TEST(CensusInBlocks, AFailedReadIsThrownWhereverItFalls) {
    // 64 rows a block: a failure in the first block, a later one, and
    // after the 257th colour (the rest is still read).
    const WorkingPicture picture = noiseBitmap(1024, 1024, 4);
    const WorkingPicture overflowing = noiseBitmap(1024, 1024);
    for (const std::size_t failAt : {10, 700, 1023}) {
        for (const WorkingPicture* p : {&picture, &overflowing})
            for (const bool byPlace : {false, true})
                for (const unsigned threads : {2u, 4u}) {
                    CountedRows rows(*p, failAt, byPlace);
                    ColourTables tables;
                    SlotBytes slots;
                    EXPECT_THROW(takeCensusOfRows(rows, {}, tables, slots, threads),
                                 std::runtime_error)
                        << failAt << (byPlace ? " by place" : " in order") << ", " << threads;
                }
    }
}

}  // namespace
}  // namespace quintarel
