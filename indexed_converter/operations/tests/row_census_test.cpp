// The census taken in one pass over rows, reduced as they come, gives the
// tables, the result and the listing of the census and listing of the
// whole picture reduced first.
#include "row_census.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures.h"
#include "indexed_listing_text.h"
#include "picture_rows.h"
#include "streaming_line_sink.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Runs `write` against a StreamingLineSink that appends to a string. Text the writer passes
// straight through goes via writeThrough, and lines end with "\\par\n" for RTF or "\n" otherwise.
// finish() flushes what the sink still holds before the string is returned.
std::string listing(ListingFormat format, const std::function<void(const ListingTarget&)>& write) {
    std::string out;
    StreamingLineSink sink(
        format, [&](std::string_view b) { out.append(b); }, 1000);
    const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                               format == ListingFormat::Rtf ? "\\par\n" : "\n"};
    write(target);
    sink.finish();
    return out;
}

// Pixels of `colours` distinct colours (from `base`), one after another then repeated.
WorkingPicture ofColours(std::int32_t width, std::int32_t height, std::uint32_t colours,
                         std::uint32_t base = 0) {
    // The multiplication is done in size_t, so large sides cannot overflow int.
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (base + std::uint32_t(i % colours) * 0x010307u) & 0xFFFFFFu;
    return WorkingPicture::bitmap(width, height, pixels);
}

TEST(RowCensus, SameTablesResultAndListingAsTheWholePicture) {
    struct Picture {
        const char* name;
        WorkingPicture picture;
    };
    // Slot 1 is the pixel at column 1, row 1, or -1 where there is none.
    WorkingPicture clear = noiseBitmap(9, 4, 3);
    // Clear pixels at (2,0) and (5,3). Neither is the pixel at column 1, row 1 that seeds slot 1.
    clear.writePixel(2, 0, ClearPixel);
    clear.writePixel(5, 3, ClearPixel);
    // 256 × 256 is 65536 pixels, which takes the direct-table path. 255 colours plus ClearPixel
    // make exactly 256.
    WorkingPicture clearMany = ofColours(256, 256, 255, 0x0F0F0F);
    for (std::int32_t x = 0; x < 256; x += 3) clearMany.writePixel(x, x, ClearPixel);
    WorkingPicture lastNew = ofColours(300, 300, 256, 0x123456);
    // The 257th colour is the very last pixel, so overflow is reported at column 299, row 299.
    lastNew.writePixel(299, 299, 0x00ABCDEF);
    // Pictures of 65536 pixels or more look colours up in a table of them all.
    const Picture pictures[] = {
        {"1x1", filledBitmap(1, 1, White)},
        {"5x1 (no column 1, row 1)", noiseBitmap(5, 1, 3)},
        {"1x5", noiseBitmap(1, 5, 3)},
        {"2x2 noise", noiseBitmap(2, 2)},
        {"17x3 of 3 colours", noiseBitmap(17, 3, 3)},
        {"9x4 with clear pixels", clear},
        {"300x300 of 256 colours (several blocks)", ofColours(300, 300, 256, 0x123456)},
        {"20x20 of 257 colours (overflow)", ofColours(20, 20, 257)},
        {"300x300, the 257th colour last (overflow in the last block)", lastNew},
        {"64x64 noise (overflow unreduced)", noiseBitmap(64, 64)},
        {"256x256 noise (overflow unreduced)", noiseBitmap(256, 256)},
        {"256x256 of 256 colours with clear pixels", clearMany},
    };
    // Reductions are applied in the listed order, both to the whole picture and to the rows,
    // including two in sequence.
    const std::vector<std::vector<Reduction>> reductionSets = {
        {}, {Reduction::To32768}, {Reduction::To4096, Reduction::To64}, {Reduction::To512}};
    for (const auto& p : pictures)
        for (const auto& reductions : reductionSets) {
            SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(reductions.size()) +
                         " reductions, first " +
                         (reductions.empty() ? "-" : std::to_string(int(reductions[0]))));
            // The reference: reduce a copy of the whole picture, then take the ordinary census.
            WorkingPicture reduced = p.picture;
            const PictureSize size = takeSize(reduced);
            for (const Reduction r : reductions) reduceColours(reduced, size, r);
            ColourTables expectedTables;
            const CensusResult expected = takeCensus(reduced, size, expectedTables);

            // The rows are read unreduced; takeCensusOfRows applies the reductions itself, block
            // by block.
            PictureRows rows(p.picture);
            ColourTables tables;
            SlotBytes slots;
            const CensusResult got = takeCensusOfRows(rows, reductions, tables, slots);
            EXPECT_EQ(got.outcome, expected.outcome);
            EXPECT_EQ(got.column, expected.column);
            EXPECT_EQ(got.row, expected.row);
            EXPECT_EQ(tables.ColourCount, expectedTables.ColourCount);
            EXPECT_TRUE(tables.ColourTable == expectedTables.ColourTable);
            // After an overflow only the place, count and slots are compared; there is no listing
            // to write.
            if (got.outcome != CensusOutcome::Success) continue;

            const std::string countText = std::to_string(tables.ColourCount);
            for (const char* addend : {"0", "-3", "5"})
                for (const bool hexadecimal : {true, false})
                    for (const auto format : {ListingFormat::Text, ListingFormat::Rtf}) {
                        const IndexedListingInput input{
                            {.hexadecimal = hexadecimal}, addend, countText, false};
                        // The check runs on a copy, so expectedTables stays as the census left it.
                        // The same check result then serves both listings.
                        ColourTables checked = expectedTables;
                        const IndexedCheckResult passed = checkIndexedListing(size, input, checked);
                        if (passed.outcome != IndexedCheck::Ok) continue;
                        const std::string whole = listing(format, [&](const ListingTarget& t) {
                            writeIndexedListingText(reduced, size, input, passed, checked, t);
                        });
                        const std::string byRows = listing(format, [&](const ListingTarget& t) {
                            // Listed from the slot bytes the row census wrote, not from the
                            // picture.
                            writeIndexedListingText(slots.data(), size, input, passed, tables, t);
                        });
                        EXPECT_TRUE(byRows == whole) << addend << " hex " << hexadecimal;
                    }
        }
}

TEST(RowCensus, AFailedReadIsThrown) {
    // PictureRows is given 4000 alongside a 5000-row picture. The test expects the census to pass
    // the read's runtime_error on to its caller.
    const WorkingPicture picture = noiseBitmap(40, 5000, 4);
    PictureRows rows(picture, 4000);
    ColourTables tables;
    SlotBytes slots;
    EXPECT_THROW(takeCensusOfRows(rows, {}, tables, slots), std::runtime_error);
}

// Rows of the largest picture a reader takes, whose data ends after `given` rows.
class CutShortRows final : public RowSource {
  public:
    // Rows are served until `given` of them have been read.
    explicit CutShortRows(std::size_t given) : given_(given) {}
    std::int32_t width() const override { return Side; }
    std::int32_t height() const override { return Side; }
    void readRows(std::size_t count, std::uint32_t* out) override {
        // Throws before writing anything once a request would pass `given`.
        if (next_ + count > given_) throw std::runtime_error("data ends before the last row");
        for (std::size_t i = 0; i < count * Side; ++i)
            out[i] = (next_ * Side + i) % 200 * 0x010101u;
        next_ += count;
    }
    // 16384 × 16384 pixels at one slot byte each is the 256 MB the picture claims.
    static constexpr std::int32_t Side = 16384;

  private:
    std::size_t given_;
    std::size_t next_ = 0;
};

// The bytes of [begin, begin + bytes) that are in memory.
std::size_t residentBytes(const void* begin, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    // mincore works on whole pages, so the start is rounded down to a page and the length measured
    // from there.
    const std::uintptr_t first = start / page * page;
    const std::size_t length = start + bytes - first;
    std::vector<unsigned char> in((length + page - 1) / page);
    // mincore takes a non-const pointer, hence the const_cast.
    auto* const at = static_cast<char*>(const_cast<void*>(begin)) - (start - first);
    // 0 is returned when mincore fails.
    if (mincore(at, length, in.data()) != 0) return 0;
    std::size_t resident = 0;
    // Bit 0 of each page's byte marks the page as resident.
    for (const unsigned char flags : in) resident += (flags & 1) * page;
    return resident;
}

// A picture that claims far more rows than its data holds costs the memory
// of the rows it holds, on one thread and on several.
TEST(RowCensus, ACutShortPictureCostsTheMemoryOfItsRows) {
    // 64 rows of 16384 one-byte slots is 1 MB.
    constexpr std::size_t Given = 64;  // 1 MB of slot bytes of the 256 MB claimed
    // One thread takes the serial path. With four, the height far exceeds the block rows (max(2,
    // 65536 / 16384) = 4), so the block path with LazyCommit runs.
    for (const unsigned threads : {1u, 4u}) {
        CutShortRows rows(Given);
        ColourTables tables;
        SlotBytes slots;
        EXPECT_THROW(takeCensusOfRows(rows, {}, tables, slots, threads), std::runtime_error);
        // The slot buffer is sized for the full claim even though reading fails. Only the pages
        // actually written should be resident.
        ASSERT_EQ(slots.size(), std::size_t{CutShortRows::Side} * CutShortRows::Side);
        // The limit is 16 MB, 16 << 20 bytes, against the 256 MB claimed.
        EXPECT_LE(residentBytes(slots.data(), slots.size()), std::size_t{16} << 20)
            << threads << " threads";
    }
}

}  // namespace
}  // namespace quintarel
