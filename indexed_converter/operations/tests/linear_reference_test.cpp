// The census and the listing's lookup use an index; here they are checked
// against the plain algorithm, slot after slot, over many random pictures
// and tables, with the working values carried from one round to the next as
// they are in the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "addend_text.h"
#include "colour_census.h"
#include "data_line_packer.h"
#include "indexed_listing.h"
#include "indexed_test_helpers.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Plain arrays indexed from 1, mirroring ColourTables. The 258 entries give slots 1 to 257, so the
// colour that overflows the census has a slot to land in, and expectSameTables compares that slot
// too.
struct PlainTables {
    std::array<PixelColour, 258> ColourTable{};  // [0] unused
    std::int32_t ColourCount = 0;
    std::array<PixelColour, 258> FixedColourTable{};
    std::int32_t FixedColourCount = 0;
};

// The census spelt out. Slot 1 is seeded with the pixel at column 1, row 1 before the scan, with a
// count of 1. Each pixel is then compared with slots 1 to ColourCount and appended when no slot
// matches. The tables are never reset between rounds, so slots beyond the count keep earlier
// rounds' colours, and the fast census must leave them the same.
CensusResult plainCensus(const WorkingPicture& picture, const PictureSize& size, PlainTables& t) {
    t.ColourTable[1] = picture.readPixel(1, 1);
    t.ColourCount = 1;
    for (std::int32_t row = 0; row < size.PictureHeight; ++row)
        for (std::int32_t column = 0; column < size.PictureWidth; ++column) {
            const PixelColour c = picture.readPixel(column, row);
            bool equal = false;
            // The scan does not stop at a match. Only slots up to ColourCount count, so stale
            // slots beyond it never make a colour known.
            for (std::int32_t n = 1; n <= t.ColourCount; ++n)
                if (t.ColourTable[static_cast<std::size_t>(n)] == c) equal = true;
            if (!equal) {
                ++t.ColourCount;
                t.ColourTable[static_cast<std::size_t>(t.ColourCount)] = c;
            }
            // The test comes after the append. A 257th distinct colour raises the count to 257 and
            // lands in slot 257 before the pixel's column and row are returned, and the count
            // stays at 257.
            if (t.ColourCount > 256) return {CensusOutcome::Overflow, column, row};
        }
    // Reached when every pixel fitted. The outcome, column and row are compared field by field
    // with the fast census's result.
    return {};
}

// Copies slots 1 to ColourCount and the count. Fixed slots beyond the count keep what they held
// before.
void plainFix(PlainTables& t) {
    for (std::int32_t n = 1; n <= t.ColourCount; ++n)
        t.FixedColourTable[static_cast<std::size_t>(n)] =
            t.ColourTable[static_cast<std::size_t>(n)];
    t.FixedColourCount = t.ColourCount;
}

// The order of the tests matters, since the first failing one names the outcome. An odd sprite
// width wins over a bad addend. The sum is widened to 64 bits. With addend "200" and 57 colours
// the sum is 257, which gives Addend; with 56 colours it passes, and "-300" never fails here.
IndexedCheck plainCheck(const PictureSize& size, const IndexedListingInput& input, PlainTables& t) {
    if (input.options.sprite && size.PictureWidth % 8 != 0) return IndexedCheck::Size;
    if (std::int64_t{*parseAddendText(input.addendText)} + t.ColourCount > 256)
        return IndexedCheck::Addend;
    // With the fixed table in use, the check itself rewrites the working slots 1 to 256, and
    // ColourCount is left unchanged. The test compares the tables again after the check, so the
    // fast version must make the same side effect.
    if (input.fixedTableInUse) {
        for (std::int32_t n = 1; n <= t.FixedColourCount; ++n)
            t.ColourTable[static_cast<std::size_t>(n)] =
                t.FixedColourTable[static_cast<std::size_t>(n)];
        // Slots past the fixed count become 0. 0 is also a pool colour, so a black-0 pixel can
        // match one of these cleared slots in the listing. When FixedColourCount is 257 this loop
        // does not run, and slot 257 is never touched.
        for (std::int32_t n = t.FixedColourCount + 1; n <= 256; ++n)
            t.ColourTable[static_cast<std::size_t>(n)] = 0;
    }
    return IndexedCheck::Ok;
}

// Writes a header, then a palette section of ColourCount four-wide words, then one two-wide value
// per pixel: the pixel's slot less 1, plus the addend.
IndexedListingResult plainWrite(const WorkingPicture& picture, const PictureSize& size,
                                const IndexedListingInput& input, const PlainTables& t,
                                LineSink& sink) {
    const std::int32_t addend = *parseAddendText(input.addendText);
    // replaceAll drops whatever the sink held, so each listing starts from an empty box.
    sink.replaceAll("Rem BMP Size Data X,Y & No of color & Added No.");
    sink.addLine("Data " + std::to_string(size.PictureWidth) + "," +
                 std::to_string(size.PictureHeight) + "," + std::string(input.countText) + "," +
                 std::string(input.addendText));
    sink.addLine("Rem Pallet Data");
    DataLinePacker packer(sink, input.options.hexadecimal);
    packer.startSection();
    // The palette uses ColourCount even when the fixed table was copied in, because the check
    // leaves the count as the census set it.
    for (std::int32_t n = 1; n <= t.ColourCount; ++n)
        packer.add(makeColourWord(t.ColourTable[static_cast<std::size_t>(n)], input.options), 4,
                   false);
    packer.closeSection();
    sink.addLine("Rem BMP Data");
    packer.startSection();
    for (std::int32_t row = 0; row < size.PictureHeight; ++row)
        for (std::int32_t column = 0; column < size.PictureWidth; ++column) {
            const PixelColour c = picture.readPixel(column, row);
            std::int32_t s = 0;
            // The search covers all 256 slots, not just ColourCount, and stops at the first match,
            // so the lowest slot wins and slot 257 is never read. A colour held in slots 3 and 7
            // gives 3, which is written as 2 plus the addend.
            for (std::int32_t n = 1; n <= 256 && s == 0; ++n)
                if (t.ColourTable[static_cast<std::size_t>(n)] == c) s = n;
            // Only possible when no slot from 1 to 256 holds the colour. The partial text already
            // in the sink is still compared with the fast listing.
            if (s == 0) return {IndexedOutcome::NotInFixedTable, column, row, c};
            // The flag is true only for the last pixel of the listed area.
            packer.add(s - 1 + addend, 2,
                       column == size.PictureWidth - 1 && row == size.PictureHeight - 1);
        }
    return {};
}

// Compares both counts and every slot from 1 to 257, including stale ones beyond the counts, since
// later rounds and the listing's 256-slot lookup read them.
void expectSameTables(const ColourTables& fast, const PlainTables& plain, int round) {
    ASSERT_EQ(fast.ColourCount, plain.ColourCount) << "round " << round;
    ASSERT_EQ(fast.FixedColourCount, plain.FixedColourCount) << "round " << round;
    for (std::int32_t n = 1; n <= 257; ++n) {
        ASSERT_EQ(fast.ColourTable.slot(n), plain.ColourTable[static_cast<std::size_t>(n)])
            << "round " << round << " slot " << n;
        ASSERT_EQ(fast.FixedColourTable.slot(n),
                  plain.FixedColourTable[static_cast<std::size_t>(n)])
            << "round " << round << " fixed slot " << n;
    }
}

// One mt19937 drives every choice, so the fixed seed replays the same 500 rounds each run.
class RandomPictures {
  public:
    explicit RandomPictures(std::uint32_t seed) : random_(seed) {
        // A shared pool, so that pictures, stale slots and fixed tables
        // keep meeting the same colours; 0 is among them.
        pool_.push_back(0);
        // 401 colours in all, each masked to 24 bits.
        for (int i = 0; i < 400; ++i)
            pool_.push_back(static_cast<PixelColour>(random_() & 0xFFFFFFu));
    }

    // The result is 0 to n-1, by modulo; n must be positive.
    std::int32_t below(std::int32_t n) {
        return static_cast<std::int32_t>(random_() % static_cast<std::uint32_t>(n));
    }
    bool chance(int percent) { return below(100) < percent; }
    PixelColour poolColour() {
        return pool_[static_cast<std::size_t>(below(static_cast<std::int32_t>(pool_.size())))];
    }

    // 1 to 300 colours, in runs as well as scattered; now and then one
    // large enough to hold more than 256.
    WorkingPicture picture() {
        // About 15% of pictures are 30 to 40 pixels on each side, drawing on 250 to 300 of the
        // shuffled colours. With up to 1600 pixels these often hold more than 256 colours, which
        // exercises overflow.
        const bool crowded = chance(15);
        const std::int32_t width = crowded ? 30 + below(11) : chance(10) ? 1 : 1 + below(40);
        const std::int32_t height = crowded ? 30 + below(11) : chance(10) ? 1 : 1 + below(40);
        // At most 300 of the 401 pool entries, so the index below stays in range.
        const std::int32_t distinct = crowded ? 250 + below(51) : 1 + below(300);
        // The shuffle changes which colours the first `distinct` entries are, from one picture to
        // the next.
        std::shuffle(pool_.begin(), pool_.end(), random_);
        std::vector<PixelColour> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        // 40% of the pixels repeat the previous one, which makes runs of a single colour.
        for (std::int32_t i = 0; i < width * height; ++i)
            pixels.push_back(!pixels.empty() && chance(40)
                                 ? pixels.back()
                                 : pool_[static_cast<std::size_t>(below(distinct))]);
        return bitmapOf(width, height, pixels);
    }

    // Mostly the picture's own size; now and then one that reads beyond it or covers less.
    PictureSize sizeFor(const WorkingPicture& picture) {
        // One picture in five gets a size of 0 to 44 on each side, unrelated to its own. This may
        // be zero, smaller than the picture, or larger.
        if (chance(80)) return takeSize(picture);
        return {below(45), below(45)};
    }

  private:
    std::mt19937 random_;
    std::vector<PixelColour> pool_;
};

TEST(LinearReference, CensusFixAndListingMatchTheSlotBySlotAlgorithm) {
    // fast and plain live across all rounds, so each round starts from what the last one left.
    RandomPictures random(20240601);
    ColourTables fast;
    PlainTables plain;
    int overflows = 0, notInTable = 0, listings = 0;
    // "200" fails the addend test once there are more than 56 colours; the negative addends never
    // do.
    const char* addends[] = {"0", "-1", "3", "$10", "200", "-300"};

    for (int round = 0; round < 500; ++round) {
        const auto picture = random.picture();
        const auto size = random.sizeFor(picture);
        const CensusResult f = takeCensus(picture, size, fast);
        const CensusResult p = plainCensus(picture, size, plain);
        ASSERT_EQ(f.outcome, p.outcome) << "round " << round;
        ASSERT_EQ(f.column, p.column) << "round " << round;
        ASSERT_EQ(f.row, p.row) << "round " << round;
        overflows += f.outcome == CensusOutcome::Overflow;
        expectSameTables(fast, plain, round);

        // About 30% of rounds fix the table, so later rounds may list against an older fixed
        // table.
        if (random.chance(30)) {
            fixColourTable(fast);
            plainFix(plain);
        }
        // About 10% of rounds plant a fixed table with roughly 30% zeros, repeated pool colours,
        // and a count from 0 to 257 that is unrelated to its contents.
        if (random.chance(10)) {
            // A fixed table no census gives: repeated colours, any count.
            for (std::int32_t n = 1; n <= 257; ++n) {
                const PixelColour c = random.chance(30) ? 0 : random.poolColour();
                fast.FixedColourTable.setSlot(n, c);
                plain.FixedColourTable[static_cast<std::size_t>(n)] = c;
            }
            // The chained assignment gives both sides the same count.
            fast.FixedColourCount = plain.FixedColourCount = random.below(258);
        }
        expectSameTables(fast, plain, round);

        // About 60% of rounds try a listing.
        if (random.chance(60)) {
            // Mostly the census's own picture; sometimes another, as the command line may do.
            const auto listed = random.chance(80) ? picture : random.picture();
            const auto listedSize = random.chance(80) ? size : random.sizeFor(listed);
            // Taken from the fast tables; it appears only as text in the header line.
            const std::string countText = std::to_string(fast.ColourCount);
            const IndexedListingInput input{
                {.hexadecimal = random.chance(50), .sprite = random.chance(20)},
                addends[random.below(6)],
                countText,
                random.chance(50)};
            const IndexedCheckResult fc = checkIndexedListing(listedSize, input, fast);
            // The check may rewrite the working table, so the tables are compared again straight
            // after.
            ASSERT_EQ(fc.outcome, plainCheck(listedSize, input, plain)) << "round " << round;
            expectSameTables(fast, plain, round);
            if (fc.outcome == IndexedCheck::Ok) {
                // Unlimited boxes, so the text is never cut short on either side.
                TextBoxLines fastBox(Unlimited), plainBox(Unlimited);
                const auto fr = writeIndexedListing(listed, listedSize, input, fc, fast, fastBox);
                const auto pr = plainWrite(listed, listedSize, input, plain, plainBox);
                ASSERT_EQ(fr.outcome, pr.outcome) << "round " << round;
                ASSERT_EQ(fr.column, pr.column) << "round " << round;
                ASSERT_EQ(fr.row, pr.row) << "round " << round;
                ASSERT_EQ(fr.colour, pr.colour) << "round " << round;
                // Compared even after NotInFixedTable, so the partial listings must match too.
                ASSERT_EQ(fastBox.text(), plainBox.text()) << "round " << round;
                ++listings;
                notInTable += fr.outcome == IndexedOutcome::NotInFixedTable;
            }
        }
    }
    // The rounds must have reached the interesting paths.
    EXPECT_GT(overflows, 20);
    EXPECT_GT(listings, 100);
    EXPECT_GT(notInTable, 20);
}

}  // namespace
}  // namespace quintarel
