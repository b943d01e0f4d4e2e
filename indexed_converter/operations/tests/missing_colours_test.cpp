/*
 * Checks findMissingColours, which reports the picture's colours (reduced first when asked) that a
 * shared table lacks. Each is given with its reduced value, its pixel count and the column and row
 * where it first appears, in order of first appearance. It also checks that sharedTable makes only
 * the colours it is given findable, and that withoutRepeats keeps first occurrences.
 */
#include "missing_colours.h"

#include <gtest/gtest.h>

#include "indexed_test_helpers.h"
#include "shared_table.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

TEST(MissingColours, EachStoredColourWithItsReductionCountAndFirstPlace) {
    const PixelColour Pinkish = rgb(0xFF0102), Greyish = rgb(0x7F4040);
    const WorkingPicture picture = bitmapFromRows(
        {{Red, Pinkish, Red, Greyish}, {Greyish, Black, Pinkish, Greyish}, {Red, Red, Red, Red}});
    // Red reduced is F80000; so is Pinkish, which then is no missing colour.
    const ColourTables table = sharedTable({rgb(0xF80000), rgb(0xF8F8F8)});
    const auto found = findMissingColours(picture, takeSize(picture), {Reduction::To32768}, table);
    // Greyish appears at (3,0), (0,1) and (3,1), so its count is 3 and it first appears at column
    // 3, row 0. Black appears once, at column 1, row 1.
    const std::vector<MissingColour> expected{{Greyish, rgb(0x784040), 3, 3, 0},
                                              {Black, Black, 1, 1, 1}};
    EXPECT_EQ(found, expected);
    // Without the reduction Pinkish and Red are themselves.
    const auto stored = findMissingColours(picture, takeSize(picture), {},
                                           sharedTable({rgb(0xF80000), Black, Greyish}));
    // F80000 is not Red unreduced, so Red (six pixels, from column 0, row 0) and Pinkish (two,
    // from column 1, row 0) are missing.
    const std::vector<MissingColour> storedExpected{{Red, Red, 6, 0, 0},
                                                    {Pinkish, Pinkish, 2, 1, 0}};
    EXPECT_EQ(stored, storedExpected);
    // Every colour of the picture is in the table, so nothing is reported.
    EXPECT_TRUE(findMissingColours(picture, takeSize(picture), {},
                                   sharedTable({Red, Pinkish, Greyish, Black}))
                    .empty());
}

TEST(SharedTable, NoPixelIsFoundBeyondTheTableNotEvenBlack) {
    const ColourTables tables = sharedTable({Red, Blue});
    EXPECT_EQ(tables.ColourCount, 2);
    EXPECT_EQ(tables.ColourTable.lowestSlot(Blue, ColourSlots::UsableSlots), 2);
    // 0 means no slot in the usable range holds the colour. Black is not found, because only Red
    // and Blue were stored.
    EXPECT_EQ(tables.ColourTable.lowestSlot(Black, ColourSlots::UsableSlots), 0);
    // Order follows first occurrence.
    EXPECT_EQ(withoutRepeats({Red, Blue, Red, Black, Blue}),
              (std::vector<PixelColour>{Red, Blue, Black}));
}

}  // namespace
}  // namespace quintarel
