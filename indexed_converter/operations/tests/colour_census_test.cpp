/*
 * Tests takeCensus, which numbers a picture's colours into ColourTables, and fixColourTable, which
 * copies them into the fixed table. The census fills slots from 1: slot 1 takes the colour read at
 * column 1, row 1, then the scan runs row by row and gives each colour not found among the counted
 * slots the next slot. A 257th colour ends the scan with Overflow and the column and row where it
 * was met. Slots above the new count keep what earlier censuses wrote but are not matched. The
 * fixed table changes only through fixColourTable, which copies ColourCount slots and keeps the
 * fixed slots above them.
 */
#include "colour_census.h"

#include <gtest/gtest.h>

#include <vector>

#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Slots are numbered from 1, so slot n ends up at position n-1 of the returned vector.
std::vector<PixelColour> slotsOf(const ColourSlots& table, std::int32_t last) {
    std::vector<PixelColour> out;
    for (std::int32_t n = 1; n <= last; ++n) out.push_back(table.slot(n));
    return out;
}

CensusResult census(const WorkingPicture& picture, ColourTables& tables) {
    return takeCensus(picture, takeSize(picture), tables);
}

TEST(ColourCensus, SlotOneIsTheColourAtColumnOneRowOneThenFirstAppearances) {
    // Column 1 of row 1 is White, so slot 1 is White; the scan then meets Red, Green and Blue in
    // that order and skips the repeats, leaving count 4 and slot 5 still 0.
    const auto picture = bitmapFromRows({{Red, Green, Red}, {Blue, White, Green}});
    ColourTables tables;
    EXPECT_EQ(census(picture, tables).outcome, CensusOutcome::Success);
    EXPECT_EQ(tables.ColourCount, 4);
    EXPECT_EQ(slotsOf(tables.ColourTable, 5),
              (std::vector<PixelColour>{White, Red, Green, Blue, 0}));

    // Unchanged picture, unchanged table.
    const ColourTables before = tables;
    // The order depends only on the pixels, so the second census rewrites the same slots with the
    // same colours.
    census(picture, tables);
    EXPECT_EQ(tables.ColourTable, before.ColourTable);
    EXPECT_EQ(tables.ColourCount, 4);
}

TEST(ColourCensus, OneColourGivesCountOne) {
    ColourTables tables;
    census(filledBitmap(2, 2, Blue), tables);
    EXPECT_EQ(tables.ColourCount, 1);
    EXPECT_EQ(tables.ColourTable.slot(1), Blue);
}

// Neither picture has a pixel at column 1, row 1, so slot 1 gets the -1 read outside the bitmap,
// and it is counted: with Red and Blue that makes three.
TEST(ColourCensus, OnePixelWideOrHighPutsMinusOneInSlotOne) {
    const WorkingPicture pictures[] = {bitmapFromRows({{Red}, {Blue}, {Red}}),
                                       bitmapFromRows({{Red, Blue, Red}})};
    for (const auto& picture : pictures) {
        ColourTables tables;
        EXPECT_EQ(census(picture, tables).outcome, CensusOutcome::Success);
        EXPECT_EQ(tables.ColourCount, 3);
        EXPECT_EQ(slotsOf(tables.ColourTable, 3), (std::vector<PixelColour>{-1, Red, Blue}));
    }
}

TEST(ColourCensus, TwoHundredFiftySixColoursFitAndThe257thEndsTheScanWhereItIsMet) {
    // 20 x 20 pixels; colour k (0-based) first appears at pixel k, then the
    // first colour repeats. Pixel 21, at (1, 1), holds colour 21.
    const auto colours = distinctColours(300);
    const auto pictureOf = [&](int distinct) {
        // Pixel k holds colour k for k below distinct; every later pixel repeats colour 0.
        std::vector<PixelColour> pixels(400, colours[0]);
        for (int k = 0; k < distinct; ++k)
            pixels[static_cast<std::size_t>(k)] = colours[static_cast<std::size_t>(k)];
        return bitmapOf(20, 20, pixels);
    };
    // Slot order: colour 21 first, then 0..20, then 22 on.
    const auto expectedSlots = [&](int count) {
        std::vector<PixelColour> out{colours[21]};
        // Colour 21 already sits in slot 1, so it is skipped when the rest are appended in pixel
        // order.
        for (int k = 0; k < 300 && static_cast<int>(out.size()) < count; ++k)
            if (k != 21) out.push_back(colours[static_cast<std::size_t>(k)]);
        return out;
    };

    ColourTables tables;
    EXPECT_EQ(census(pictureOf(256), tables).outcome, CensusOutcome::Success);
    EXPECT_EQ(tables.ColourCount, 256);
    EXPECT_EQ(slotsOf(tables.ColourTable, 256), expectedSlots(256));

    // With 300 distinct colours the scan still ends at colour 256, so the count and the 257 slots
    // are the same as with exactly 257.
    for (int distinct : {257, 300}) {
        ColourTables t;
        const CensusResult result = census(pictureOf(distinct), t);
        EXPECT_EQ(result.outcome, CensusOutcome::Overflow);
        // The 257th colour is colour 256, at pixel 256 = (16, 12).
        EXPECT_EQ(result.column, 16);
        EXPECT_EQ(result.row, 12);
        EXPECT_EQ(t.ColourCount, 257);
        EXPECT_EQ(slotsOf(t.ColourTable, 257), expectedSlots(257));
    }
}

TEST(ColourCensus, ColoursLeftAboveTheCountByAnEarlierCensusAreNotFound) {
    ColourTables tables;
    census(bitmapFromRows({{Red, Green}, {Blue, White}}), tables);  // White, Red, Green, Blue
    // Green still sits in slot 3 but lies beyond the new count when it is met.
    census(bitmapFromRows({{White, Green}, {Green, Red}}), tables);
    // The second census put Red, from column 1 of row 1, in slot 1 and White in slot 2, then wrote
    // Green to slot 3 again; slot 4 still holds Blue from the first census.
    EXPECT_EQ(tables.ColourCount, 3);
    EXPECT_EQ(slotsOf(tables.ColourTable, 4), (std::vector<PixelColour>{Red, White, Green, Blue}));
}

TEST(ColourCensus, TheScanUsesTheTakenSize) {
    const auto picture = bitmapFromRows({{Red, Green, Blue}, {Red, Red, White}});
    ColourTables tables;
    // The 2 by 1 scan covers only Red and Green of the top row, yet slot 1 is still read at column
    // 1, row 1, which holds Red inside the bitmap.
    takeCensus(picture, {2, 1}, tables);  // slot 1 still comes from (1, 1)
    EXPECT_EQ(slotsOf(tables.ColourTable, tables.ColourCount),
              (std::vector<PixelColour>{Red, Green}));
    // The 4 by 2 scan reads Red, Green, Blue, -1 at column 3, then Red, Red, White and -1 again,
    // giving five slots with -1 before White.
    takeCensus(picture, {4, 2}, tables);  // positions outside read -1
    EXPECT_EQ(slotsOf(tables.ColourTable, tables.ColourCount),
              (std::vector<PixelColour>{Red, Green, Blue, -1, White}));
}

TEST(ColourCensus, AnIconFailsAtItsFirstPixelAndChangesNothing) {
    ColourTables tables;
    census(bitmapFromRows({{Red, Green}, {Blue, White}}), tables);
    const ColourTables before = tables;
    const auto icon = WorkingPicture::icon(16, 16, {});
    // The icon throws before anything is written, so the table and count from the earlier census
    // survive.
    EXPECT_THROW(census(icon, tables), PlatformError);
    EXPECT_EQ(tables.ColourTable, before.ColourTable);
    EXPECT_EQ(tables.ColourCount, before.ColourCount);
}

TEST(FixColourTable, CopiesTheCountedSlotsAndKeepsTheFixedSlotsAbove) {
    ColourTables tables;
    census(bitmapFromRows({{Red, Green, Blue}, {Black, White, Red}}), tables);  // 5 colours
    fixColourTable(tables);
    EXPECT_EQ(tables.FixedColourCount, 5);
    census(bitmapFromRows({{Red, Red}, {Red, Blue}}), tables);  // Blue, Red
    fixColourTable(tables);
    EXPECT_EQ(tables.FixedColourCount, 2);
    // The two counted slots come from the second census; slots 3 to 5 keep Green, Blue and Black
    // from the first fix, and slot 6 was never written.
    const std::vector<PixelColour> fixed{Blue, Red, Green, Blue, Black, 0};
    EXPECT_EQ(slotsOf(tables.FixedColourTable, 6), fixed);

    // Another picture's census leaves the fixed table as it was.
    census(noiseBitmap(8, 8, 10), tables);
    EXPECT_EQ(tables.FixedColourCount, 2);
    EXPECT_EQ(slotsOf(tables.FixedColourTable, 6), fixed);
}

TEST(FixColourTable, AfterAnOverflowCopies257Slots) {
    std::vector<PixelColour> pixels = distinctColours(257);
    pixels.resize(2 * 257, pixels[0]);
    ColourTables tables;
    // The first row holds 257 distinct colours, so the census overflows at column 256 of row 0
    // with all 257 slots filled.
    ASSERT_EQ(census(bitmapOf(257, 2, pixels), tables).outcome, CensusOutcome::Overflow);
    fixColourTable(tables);
    // Fixing after an overflow copies all 257 slots, so the two tables end up equal throughout.
    EXPECT_EQ(tables.FixedColourCount, 257);
    EXPECT_EQ(tables.FixedColourTable, tables.ColourTable);
}

}  // namespace
}  // namespace quintarel
