/*
 * Tests checkIndexedListing and writeIndexedListing as makeListing chains them. A census fills
 * ColourTables; the check then refuses bad sprite sizes, parses the addend text and refuses an
 * addend that would push a slot number past 255. The writer emits three headed sections: a size
 * line with width, height and the given count and addend texts; the colour table, one value per
 * counted slot; and the pixels, each written as its slot minus one plus the addend. With the fixed
 * table in use, a passed check copies the fixed colours into ColourTable, and that copy stays
 * until the next census. Failure messages come from failureBox.
 */
#include "indexed_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "expect_throw_message.h"
#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using Lines = std::vector<std::string>;

// Sprite listings go through the size check, which refuses a 12-wide picture; the pictures listed
// with these options are 8 or 16 wide.
constexpr ListingOptions Hex{.hexadecimal = true, .sprite = true};
constexpr ListingOptions Decimal{.hexadecimal = false, .sprite = true};

// A picture with its census taken, as the window has it when the listing is made.
struct Prepared {
    WorkingPicture picture;
    ColourTables tables;
};

// The census runs over the picture's own size into fresh tables.
Prepared prepared(WorkingPicture picture) {
    Prepared p{std::move(picture), {}};
    takeCensus(p.picture, takeSize(p.picture), p.tables);
    return p;
}

// The count text handed to the listing is ColourCount in decimal.
std::string countTextOf(const ColourTables& tables) { return std::to_string(tables.ColourCount); }

// The checks, then the writing, as the window runs them.
struct Listing {
    IndexedCheckResult check;
    IndexedListingResult result;
    Lines lines;
};

// The listing is written only when the check passes, and the check result, with its parsed addend,
// is handed to the writer.
Listing makeListing(const WorkingPicture& picture, ColourTables& tables,
                    const ListingOptions& options, std::string_view addendText = "0",
                    bool fixedTableInUse = false) {
    const std::string countText = countTextOf(tables);
    const IndexedListingInput input{options, addendText, countText, fixedTableInUse};
    Listing listing;
    listing.check = checkIndexedListing(takeSize(picture), input, tables);
    // A failed check returns with the result and lines left at their defaults.
    if (listing.check.outcome != IndexedCheck::Ok) return listing;
    TextBoxLines box(Unlimited);
    listing.result =
        writeIndexedListing(picture, takeSize(picture), input, listing.check, tables, box);
    listing.lines = linesOf(box);
    return listing;
}

WorkingPicture workedExample() {
    auto picture = bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black},
                                   {White, White, Red, Red, Blue, Blue, Black, Black}});
    // The To32768 reduction comes first, so the table line shows the reduced colours.
    reduceColours(picture, takeSize(picture), Reduction::To32768);
    return picture;
}

TEST(IndexedListing, WorkedExample) {
    // Slot 1 is White from column 1, row 1, then Red, Blue and Black, which is why the pixel line
    // starts 00 00 01 01.
    auto p = prepared(workedExample());
    ASSERT_EQ(p.tables.ColourCount, 4);
    // The table line has one four-digit word per slot, FFFF for White down to 8000 for Black; the
    // pixel line has two digits per pixel.
    EXPECT_EQ(
        makeListing(p.picture, p.tables, Hex).lines,
        (Lines{"Rem BMP Size Data X,Y & No of color & Added No.", "Data 8,2,4,0", "Rem Pallet Data",
               "Data FFFF801FFC008000", "Rem BMP Data", "Data 00000101020203030000010102020303"}));
    // The decimal listing writes the same values as numbers separated by commas.
    EXPECT_EQ(makeListing(p.picture, p.tables, Decimal).lines,
              (Lines{"Rem BMP Size Data X,Y & No of color & Added No.", "Data 8,2,4,0",
                     "Rem Pallet Data", "Data 65535,32799,64512,32768,", "Rem BMP Data",
                     "Data 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3"}));
}

TEST(IndexedListing, TheSizeLineCarriesTheCountAndAddendTextsAsGiven) {
    auto p = prepared(workedExample());
    // The count text is arbitrary and the addend has a leading space; the check still parses 7,
    // and both texts go into the size line unchanged.
    const IndexedListingInput input{Hex, " 7", "未測定", false};
    TextBoxLines box(Unlimited);
    const IndexedCheckResult check = checkIndexedListing(takeSize(p.picture), input, p.tables);
    ASSERT_EQ(check.outcome, IndexedCheck::Ok);
    EXPECT_EQ(check.addend, 7);
    writeIndexedListing(p.picture, takeSize(p.picture), input, check, p.tables, box);
    const auto lines = linesOf(box);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Data 8,2,未測定, 7");
    // Each pixel is written as its slot minus one plus 7, so slots 1 to 4 become 07 to 0A.
    EXPECT_EQ(lines[5], "Data 0707080809090A0A0707080809090A0A");
}

TEST(IndexedListing, AnAddendOfMinusOneNumbersSlotOneMinusOne) {
    auto p = prepared(workedExample());
    // With addend -1, slot 1 gives -1, which the hexadecimal line writes as the eight digits
    // FFFFFFFF, while 0 to 2 keep two digits each.
    EXPECT_EQ(makeListing(p.picture, p.tables, Hex, "-1").lines.back(),
              "Data FFFFFFFFFFFFFFFF000001010202FFFFFFFFFFFFFFFF000001010202");
    EXPECT_EQ(makeListing(p.picture, p.tables, Decimal, "-1").lines.back(),
              "Data -1,-1,0,0,1,1,2,2,-1,-1,0,0,1,1,2,2");
    // $FFFFFFFF is read as a 32-bit hexadecimal value, so it is the same addend as -1.
    EXPECT_EQ(makeListing(p.picture, p.tables, Decimal, "$FFFFFFFF").lines.back(),
              "Data -1,-1,0,0,1,1,2,2,-1,-1,0,0,1,1,2,2");
}

TEST(IndexedListingCheck, SizeThenAddend) {
    auto p16 = prepared(noiseBitmap(16, 16, 16));
    // Sixteen counted slots give numbers 0 to 15 before the addend, so 240 brings the largest to
    // 255 and 241 to 256, which the check refuses.
    ASSERT_EQ(p16.tables.ColourCount, 16);
    auto p12 = prepared(filledBitmap(12, 2, Red));
    struct Case {
        Prepared* p;
        ListingOptions options;
        const char* addend;
        IndexedCheck expected;
    };
    // Negative addends pass down to the lowest 32-bit value, since they cannot push a slot number
    // past 255.
    const Case cases[] = {
        {&p12, Hex, "0", IndexedCheck::Size},
        {&p12, Hex, "x", IndexedCheck::Size},  // size comes before reading the addend
        {&p12, {.hexadecimal = true, .sprite = false}, "0", IndexedCheck::Ok},
        {&p16, Hex, "240", IndexedCheck::Ok},
        {&p16, Hex, "241", IndexedCheck::Addend},
        {&p16, Hex, "$F0", IndexedCheck::Ok},
        {&p16, Hex, "-2147483647", IndexedCheck::Ok},
        {&p16, Hex, "$80000000", IndexedCheck::Ok},
        {&p16, Hex, "2147483647", IndexedCheck::Addend},  // would wrap round in 32 bits
        {&p16, Hex, "$7FFFFFFF", IndexedCheck::Addend},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkIndexedListing(takeSize(c.p->picture), {c.options, c.addend, "", false},
                                      c.p->tables)
                      .outcome,
                  c.expected)
            << c.addend;
}

TEST(IndexedListingCheck, AnAddendThatIsNotAnIntegerRaisesTheConversionError) {
    auto p = prepared(workedExample());
    // A trailing space, empty text, a decimal beyond 32 bits, decimal -2147483648, a signed
    // hexadecimal and a bare $ all fail to parse, and each throws with the text quoted in the
    // message.
    for (const std::string text : {"7 ", "", "2147483648", "-2147483648", "-$1", "$"})
        EXPECT_THROW_MSG(checkIndexedListing(takeSize(p.picture), {Hex, text, "4"}, p.tables),
                         PlatformError, "'" + text + "' は整数ではありません");
}

TEST(IndexedListingCheck, AFailureLeavesTheColourTableAlone) {
    auto p = prepared(workedExample());
    fixColourTable(p.tables);
    takeCensus(noiseBitmap(8, 2, 3), {8, 2}, p.tables);
    const ColourTables before = p.tables;
    // Addend 300 fails the range check and x fails to parse; in neither case are the fixed colours
    // copied into ColourTable.
    EXPECT_EQ(checkIndexedListing({8, 2}, {Hex, "300", "", true}, p.tables).outcome,
              IndexedCheck::Addend);
    EXPECT_THROW(checkIndexedListing({8, 2}, {Hex, "x", "", true}, p.tables), PlatformError);
    EXPECT_EQ(p.tables.ColourTable, before.ColourTable);
}

TEST(IndexedListing, HexadecimalSixteenColoursGiveOneTableLine) {
    std::vector<PixelColour> pixels = distinctColours(16);
    pixels.resize(32, pixels[0]);
    auto p = prepared(bitmapOf(16, 2, pixels));
    ASSERT_EQ(p.tables.ColourCount, 16);
    const auto lines = makeListing(p.picture, p.tables, Hex).lines;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].size(), 5u + 16u * 4u);
    EXPECT_EQ(lines[4], "Rem BMP Data");
}

TEST(IndexedListing, SixteenBySixteenSpriteInHexadecimalGivesEightPixelLines) {
    auto p = prepared(noiseBitmap(16, 16, 40));
    const auto lines = makeListing(p.picture, p.tables, Hex).lines;
    // Four lines are the three headers and the size line; 40 colours at sixteen a line take three
    // table lines; 256 pixels at 32 a line take eight.
    ASSERT_EQ(lines.size(), 4u + 3u + 8u);  // 40 colours take three table lines
    for (std::size_t i = 7; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 5u + 32u * 2u) << i;
}

TEST(IndexedListing, FixedTableWithFewerColoursThanTheCensusWritesZeroSlots) {
    auto fixedSource = prepared(bitmapFromRows({{Red, Green}, {Green, Blue}}));  // Blue, Red, Green
    fixColourTable(fixedSource.tables);
    ColourTables tables = fixedSource.tables;
    auto present = bitmapFromRows({{Red, Green, Blue, Red, Red, Red, Red, Red},
                                   {Green, White, Black, Blue, Blue, Blue, Blue, Blue}});
    takeCensus(present, takeSize(present), tables);
    ASSERT_EQ(tables.ColourCount, 5);  // White, Red, Green, Blue, Black
    ASSERT_EQ(tables.FixedColourCount, 3);

    struct Case {
        ListingOptions options;
        const char* tableLine;
    };
    // With the fixed table in use, slots 1 to 3 become Blue, Red and Green and slots 4 and 5 hold
    // 0, which is written as 8000, or as 0000 with blackTransparent.
    const Case cases[] = {
        {{.hexadecimal = true, .sprite = true}, "Data FC00801F83E080008000"},
        {{.hexadecimal = true, .sprite = true, .blackTransparent = true},
         "Data FC00801F83E000000000"},
    };
    for (const auto& c : cases) {
        ColourTables t = tables;
        const Listing listing = makeListing(present, t, c.options, "0", true);
        ASSERT_EQ(listing.lines.size(), 5u);
        EXPECT_EQ(listing.lines[1], "Data 8,2,5,0");
        EXPECT_EQ(listing.lines[3], c.tableLine);
        EXPECT_EQ(t.ColourCount, 5);
        // The copy clears every slot above the fixed colours up to 256, not only the counted ones.
        for (std::int32_t n = 4; n <= 256; ++n) EXPECT_EQ(t.ColourTable.slot(n), 0) << n;
        // White is in no fixed slot: the listing stops at (1, 1) with what it wrote.
        EXPECT_EQ(listing.result.outcome, IndexedOutcome::NotInFixedTable);
        EXPECT_EQ(listing.result.column, 1);
        EXPECT_EQ(listing.result.row, 1);
        EXPECT_EQ(listing.result.colour, White);
        // None of the pixel data is written when the listing stops at a colour outside the fixed
        // table.
        EXPECT_EQ(listing.lines.back(), "Rem BMP Data");
    }
}

TEST(IndexedListing, ABlackPixelOutsideTheFixedColoursTakesTheFirstZeroSlot) {
    auto fixedSource = prepared(bitmapFromRows({{Red, Green}, {Green, Blue}}));  // Blue, Red, Green
    fixColourTable(fixedSource.tables);
    ColourTables tables = fixedSource.tables;
    const auto present = bitmapFromRows({{Black, Green, Red, Black, Blue, Black, Green, Red}});
    // The census gives -1, Black, Green, Red, Blue for this row, but the listing numbers pixels by
    // the fixed copy: Blue, Red, Green in slots 1 to 3 and 0 in slot 4.
    takeCensus(present, takeSize(present), tables);
    const Listing listing = makeListing(present, tables, Decimal, "10", true);
    EXPECT_EQ(listing.result.outcome, IndexedOutcome::Ok);
    // With addend 10, Blue in slot 1 is 10, Red 11, Green 12, and Black 13, the number of slot 4.
    EXPECT_EQ(listing.lines.back(), "Data 13,12,11,13,10,13,12,11");
}

TEST(IndexedListing, AfterAFixedTableListingTheCopyStaysUntilTheNextCensus) {
    // Fixed: Blue, Red, Green.
    auto fixedSource = prepared(bitmapFromRows({{Red, Green}, {Green, Blue}}));
    fixColourTable(fixedSource.tables);
    ColourTables tables = fixedSource.tables;
    const auto present = bitmapFromRows({{Green, Red, Blue, Green}, {Blue, Blue, Red, Red}});
    const ListingOptions options{.hexadecimal = true, .sprite = false};
    takeCensus(present, takeSize(present), tables);
    ASSERT_EQ(tables.ColourCount, 3);  // Blue, Green, Red
    // Against the copy Blue, Red, Green, a Green pixel is 02, Red 01 and Blue 00.
    ASSERT_EQ(makeListing(present, tables, options, "0", true).lines.back(),
              "Data 0201000200000101");

    // Without the fixed table the pixels are still numbered against the copy.
    const Listing again = makeListing(present, tables, options, "0", false);
    ASSERT_EQ(again.lines.size(), 6u);
    EXPECT_EQ(again.lines[3], "Data 7C00001F03E0");
    EXPECT_EQ(again.lines.back(), "Data 0201000200000101");

    // A fix now copies ColourCount slots of the copy.
    fixColourTable(tables);
    EXPECT_EQ(tables.FixedColourCount, 3);
    for (std::int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(tables.FixedColourTable.slot(n), tables.ColourTable.slot(n));

    // The next census numbers the picture by its own order again.
    takeCensus(present, takeSize(present), tables);
    // The census order Blue, Green, Red swaps the numbers of Green and Red compared with the copy.
    EXPECT_EQ(makeListing(present, tables, options, "0", false).lines.back(),
              "Data 0102000100000202");
}

TEST(IndexedListing, TheSearchCoversAllUsableSlotsNotOnlyTheCounted) {
    // A census of one colour after one of three: slots 2 and 3 keep older colours.
    ColourTables tables;
    takeCensus(bitmapFromRows({{Red, Green}, {Blue, Red}}), {2, 2}, tables);  // Red, Green, Blue
    const auto picture = bitmapFromRows({{Red, Red}, {Red, Red}});
    takeCensus(picture, {2, 2}, tables);
    ASSERT_EQ(tables.ColourCount, 1);
    // A picture the census did not see: its colours are found in the older slots.
    const auto other = bitmapFromRows({{Blue, Green, Red, Blue, Green, Red, Red, Red}});
    // Blue and Green sit in slots 3 and 2, above the count of 1, and are still found as 02 and 01,
    // while the table line writes only the one counted slot.
    const Listing listing = makeListing(other, tables, Hex);
    EXPECT_EQ(listing.result.outcome, IndexedOutcome::Ok);
    ASSERT_EQ(listing.lines.size(), 6u);
    EXPECT_EQ(listing.lines[3], "Data 801F");
    EXPECT_EQ(listing.lines.back(), "Data 0201000201000000");
}

TEST(IndexedListing, AnIconFailsAtItsFirstPixelAfterTheTable) {
    auto p = prepared(workedExample());
    const auto icon = WorkingPicture::icon(8, 8, {});
    TextBoxLines box(Unlimited);
    // The writer gets a default check result and count text "4", so the header, size and table
    // lines are out before the first pixel read throws.
    EXPECT_THROW(writeIndexedListing(icon, takeSize(icon), {Hex, "0", "4"}, {}, p.tables, box),
                 PlatformError);
    EXPECT_EQ(linesOf(box),
              (Lines{"Rem BMP Size Data X,Y & No of color & Added No.", "Data 8,8,4,0",
                     "Rem Pallet Data", "Data FFFF801FFC008000", "Rem BMP Data"}));
}

TEST(IndexedListing, TheScanUsesTheTakenSize) {
    // Beyond the picture every position reads -1, which the census has counted.
    auto picture = bitmapFromRows({{Red, Blue, Red, Blue, Red, Blue, Red, Blue}});
    ColourTables tables;
    takeCensus(picture, {8, 2}, tables);  // -1, Red, Blue
    // Count text "3" matches the census, which counted -1 as a colour.
    const IndexedListingInput input{Decimal, "0", "3"};
    const IndexedCheckResult check = checkIndexedListing({8, 2}, input, tables);
    ASSERT_EQ(check.outcome, IndexedCheck::Ok);
    TextBoxLines box(Unlimited);
    writeIndexedListing(picture, {8, 2}, input, check, tables, box);
    // Row 0 gives Red 1 and Blue 2; row 1 lies outside the bitmap and reads -1, which is slot 1
    // and so is written as 0.
    EXPECT_EQ(linesOf(box).back(), "Data 1,2,1,2,1,2,1,2,0,0,0,0,0,0,0,0");
}

TEST(IndexedListing, FailureBoxes) {
    // Each failure has its own message text and caption, compared exactly.
    EXPECT_EQ(failureBox(IndexedCheck::Size).text,
              "スプライトデータは幅が８の倍数でなければなりません");
    EXPECT_EQ(failureBox(IndexedCheck::Size).caption, "サイズエラー");
    EXPECT_EQ(failureBox(IndexedCheck::Addend).text, "色番号が２５６を超えてしまいます");
    EXPECT_EQ(failureBox(IndexedCheck::Addend).caption, "加数のエラー");
    EXPECT_EQ(failureBox(IndexedOutcome::NotInFixedTable).text,
              "固定したパレットに無い色を使用しています");
    EXPECT_EQ(failureBox(IndexedOutcome::NotInFixedTable).caption, "固定パレットエラー");
}

}  // namespace
}  // namespace quintarel
