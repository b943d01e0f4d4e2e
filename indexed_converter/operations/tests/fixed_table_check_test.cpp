/*
 * Tests findPixelNotInTable, which looks for the first pixel whose colour is in no slot of a
 * fixed-table listing, and holds it to what writeIndexedListing reports when it stops. The
 * tablesFor helper builds the tables as such a listing sees them: a census of the fixed source,
 * fixColourTable, a census of the picture, then a passed check with the fixed table in use. The
 * search and the listing must agree on outcome, column, row and colour.
 */
#include "fixed_table_check.h"

#include <gtest/gtest.h>

#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Without the sprite option the size check does not refuse a width, so the narrow test pictures
// pass it.
constexpr ListingOptions NoSprite{.hexadecimal = true, .sprite = false};

// The tables a listing against a fixed table sees: the census of `picture`,
// then the fixed colours of `fixedSource` copied in by the checks.
ColourTables tablesFor(const WorkingPicture& picture, const WorkingPicture& fixedSource) {
    ColourTables tables;
    takeCensus(fixedSource, takeSize(fixedSource), tables);
    fixColourTable(tables);
    takeCensus(picture, takeSize(picture), tables);
    // fixedTableInUse is true, so the passed check copies the fixed colours into ColourTable.
    const IndexedListingInput input{NoSprite, "0", "1", true};
    EXPECT_EQ(checkIndexedListing(takeSize(picture), input, tables).outcome, IndexedCheck::Ok);
    return tables;
}

IndexedListingResult listingResult(const WorkingPicture& picture, const PictureSize& size,
                                   const ColourTables& tables) {
    const IndexedListingInput input{NoSprite, "0", "1", true};
    TextBoxLines box(Unlimited);
    // What a passed check of addend "0" hands on.
    return writeIndexedListing(picture, size, input, {IndexedCheck::Ok, 0}, tables, box);
}

TEST(FindPixelNotInTable, FindsWhatTheListingWouldStopAt) {
    const auto grey = rgb(0x808080);
    // This single row has no pixel at column 1, row 1, so its census gives slot 1 the -1 read
    // there, then Red, Green and Blue.
    const auto fixed = bitmapFromRows({{Red, Green, Blue}});
    struct Case {
        const char* what;
        WorkingPicture picture;
        IndexedOutcome outcome;
        std::int32_t column, row;
    };
    // In the two-stranger case the row-by-row scan meets grey at column 1 of row 1 before White.
    const Case cases[] = {
        {"every colour fixed", bitmapFromRows({{Blue, Red}, {Green, Green}}), IndexedOutcome::Ok,
         -1, -1},
        {"black takes a zero slot", bitmapFromRows({{Black, Red}}), IndexedOutcome::Ok, -1, -1},
        {"the first of two strangers", bitmapFromRows({{Red, Red, Red}, {Red, grey, White}}),
         IndexedOutcome::NotInFixedTable, 1, 1},
        {"the very last pixel", bitmapFromRows({{Red, Blue}, {Green, grey}}),
         IndexedOutcome::NotInFixedTable, 1, 1},
        {"the very first pixel", bitmapFromRows({{White, Red}}), IndexedOutcome::NotInFixedTable, 0,
         0},
    };
    for (const auto& c : cases) {
        const ColourTables tables = tablesFor(c.picture, fixed);
        const auto size = takeSize(c.picture);
        // When every colour is found, column and row come back as -1.
        const auto found = findPixelNotInTable(c.picture, size, tables);
        EXPECT_EQ(found.outcome, c.outcome) << c.what;
        EXPECT_EQ(found.column, c.column) << c.what;
        EXPECT_EQ(found.row, c.row) << c.what;
        // The listing is written from the same tables, so it must stop at the same pixel and
        // report the same colour.
        const auto listed = listingResult(c.picture, size, tables);
        EXPECT_EQ(found.outcome, listed.outcome) << c.what;
        EXPECT_EQ(found.column, listed.column) << c.what;
        EXPECT_EQ(found.row, listed.row) << c.what;
        EXPECT_EQ(found.colour, listed.colour) << c.what;
    }
}

TEST(FindPixelNotInTable, AScanPastThePictureMeetsItsOutsideColour) {
    // A size wider than the bitmap reads -1 beyond it, which no slot holds.
    // (Two rows: a census takes slot 1 from the pixel at column 1 of row 1.)
    const auto picture = bitmapFromRows({{Red, Green}, {Green, Red}});
    const ColourTables tables = tablesFor(picture, picture);
    const PictureSize wider{3, 2};
    // At width 3 the scan reaches column 2 of row 0 first, reads -1 there and stops.
    const auto found = findPixelNotInTable(picture, wider, tables);
    EXPECT_EQ(found.outcome, IndexedOutcome::NotInFixedTable);
    EXPECT_EQ(found.column, 2);
    EXPECT_EQ(found.colour, -1);
    EXPECT_EQ(listingResult(picture, wider, tables).column, 2);

    const auto icon = WorkingPicture::icon(2, 1, {});
    // An icon's pixels cannot be read, so the search throws PlatformError instead of reporting a
    // position.
    EXPECT_THROW(findPixelNotInTable(icon, takeSize(icon), tables), PlatformError);
}

}  // namespace
}  // namespace quintarel
