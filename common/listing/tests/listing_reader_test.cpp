/*
 * Checks readListing against listings it must accept and listings it must reject. For each
 * accepted case the test compares the returned ListingPicture's kind, number base, sprite flag,
 * transparency mask and pixels. For each rejected case it gets the PlatformError message through
 * failureOf and compares it word for word, line and column included. Direct and indexed listings,
 * hexadecimal and decimal data, typed addends and listings wrapped in an RTF document all go
 * through the one reader.
 */
#include "listing_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "listing_fault.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// The colours as the 32768-colour reduction holds them.
constexpr PixelColour White5 = rgb(0xF8F8F8);
// As the worked row shows, a colour word keeps red in its low five bits and blue in bits 10 to 14.
// So 801F and 001F both give Red5, and FC00 and 7C00 both give Blue5.
constexpr PixelColour Red5 = rgb(0xF80000);
constexpr PixelColour Blue5 = rgb(0x0000F8);

// Copies width times height pixels out of the picture in row order, widening both sizes before
// multiplying.
std::vector<PixelColour> pixelsOf(const WorkingPicture& p) {
    const std::size_t n =
        static_cast<std::size_t>(p.width()) * static_cast<std::size_t>(p.height());
    return {p.pixelData(), p.pixelData() + n};
}

// Returns the fault's text in the chosen language, or "(read)" when nothing was thrown. A listing
// that wrongly reads then fails its comparison with a plain value instead of ending the test.
std::string failureOf(std::string_view listing,
                      messages::Language language = messages::Language::English) {
    try {
        readListing(listing);
    } catch (const PlatformError& e) {  // a listing fault is one, in both languages
        return e.message(language);
    }
    return "(read)";
}

// Two white, two red, two blue and two black pixels. Each worked example holds this row once per
// row of its height.
const std::vector<PixelColour> WorkedRow = {White5, White5, Red5, Red5, Blue5, Blue5, 0, 0};

TEST(ListingReader, TheWorkedExamplesOfBothListings) {
    struct Case {
        std::string_view listing;
        ListingKind kind;
        bool hexadecimal;
        bool sprite;
        std::int32_t height;
    };
    // The three direct cases differ only in the top bit: FFFF and 7FFF differ by 0x8000, so the
    // flagged words make sprite true. The decimal words 65535, 32799, 64512 and 32768 are FFFF,
    // 801F, FC00 and 8000. The indexed cases give count 4 and addend 0, a table of four words,
    // then sixteen two-digit numbers from 00 to 03 picking table entries.
    const Case cases[] = {
        {"Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n", ListingKind::Direct, true, true, 1},
        {"Data 8,1\nData 65535,65535,32799,32799,64512,64512,32768,32768\n", ListingKind::Direct,
         false, true, 1},
        {"Data 8,1\nData 7FFF7FFF001F001F7C007C0000000000\n", ListingKind::Direct, true, false, 1},
        {"Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n"
         "Data FFFF801FFC008000\nRem BMP Data\nData 00000101020203030000010102020303\n",
         ListingKind::Indexed, true, true, 2},
        {"Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n"
         "Data 65535,32799,64512,32768,\nRem BMP Data\nData 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3\n",
         ListingKind::Indexed, false, true, 2},
    };
    for (const auto& c : cases) {
        const ListingPicture got = readListing(c.listing);
        EXPECT_EQ(got.kind, c.kind) << c.listing;
        EXPECT_EQ(got.hexadecimal, c.hexadecimal) << c.listing;
        EXPECT_EQ(got.sprite, c.sprite) << c.listing;
        // The mask stays empty here: the sprite cases write black as 8000, not as word 0, and the
        // one case holding 0000 words is not a sprite.
        EXPECT_TRUE(got.transparent.empty());
        std::vector<PixelColour> expected;
        // Height 2 gives 16 expected entries, WorkedRow twice.
        for (int row = 0; row < c.height; ++row)
            expected.insert(expected.end(), WorkedRow.begin(), WorkedRow.end());
        EXPECT_EQ(got.picture.width(), 8);
        EXPECT_EQ(pixelsOf(got.picture), expected) << c.listing;
    }
}

// In sprite data a word 0000 sets a 1 in the mask, one byte per pixel, and its pixel is black (0),
// while 8000 stays opaque black.
TEST(ListingReader, WordZeroInSpriteDataIsTransparentBlack) {
    const ListingPicture got = readListing("Data 8,1\nData 00000000801F801FFC00FC0080008000");
    EXPECT_TRUE(got.sprite);
    EXPECT_EQ(got.transparent, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pixelsOf(got.picture),
              (std::vector<PixelColour>{0, 0, Red5, Red5, Blue5, Blue5, 0, 0}));
    // Without the flag anywhere, 0 is black and nothing is transparent.
    EXPECT_TRUE(readListing("Data 2,1\nData 0000001F").transparent.empty());
}

// Every variant must give the same three pixels. They vary lower-case hex digits, CR LF breaks, a
// missing final break, trailing blanks, blank lines, words split over several Data lines, a space
// after a comma, a comma carried to the next line or left at the end, and the listing inside RTF
// with \par line ends.
TEST(ListingReader, EditsThatChangeNoNumber) {
    const std::string_view variants[] = {
        "Data 3,1\nData FFFF801Ffc00\n",
        "Data 3,1\r\nData FFFF801FFC00\r\n",
        "Data 3,1\nData FFFF801FFC00",
        "Data 3,1  \nData FFFF801FFC00\t \n\n",
        "\xEF\xBB\xBF\nData 3,1\n\n  \nData FFFF801FFC00\n",
        "Data 3,1\nData FFFF\nData 801FFC00\n",
        "Data 3,1\nData 65535, 32799,64512\n",
        "Data 3,1\nData 65535,32799\nData ,64512\n",
        "Data 3,1\nData 65535,32799\nData 64512\n",
        "Data 3,1\nData 65535,32799,64512,\n",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 x;}}\\pard Data 3,1\\par\nData FFFF801FFC00\\par\n}\n",
    };
    for (const auto listing : variants)
        EXPECT_EQ(pixelsOf(readListing(listing).picture),
                  (std::vector<PixelColour>{White5, Red5, Blue5}))
            << listing;
}

// The data holds each table index plus the addend. With addend 7 the numbers 07 and 08 stand for
// entries 0 and 1, and $a is read as hexadecimal 10. The addend may be typed with a leading space
// or plus sign.
TEST(ListingReader, AddendsAsTyped) {
    const std::string head = "Rem BMP Size Data X,Y & No of color & Added No.\nData 3,1,2,";
    const std::string table = "\nRem Pallet Data\nData 801FFC00\nRem BMP Data\nData ";
    struct Case {
        std::string addend;
        std::string pixels;
    };
    // With addend -1, the number -1 is written as the eight digits FFFFFFFF while 00 keeps two.
    // With addend -300, FFFFFED4 (-300) and FFFFFED5 (-299) both take eight digits.
    const Case cases[] = {
        {"0", "000100"},
        {" 7", "070807"},
        {"+7", "070807"},
        {"$a", "0A0B0A"},
        {"-1", "FFFFFFFF00FFFFFFFF"},
        {"-1", "ffffffff00ffffffff"},
        {"-300", "FFFFFED4FFFFFED5FFFFFED4"},
    };
    for (const auto& c : cases) {
        const std::string listing = head + c.addend + table + c.pixels + "\n";
        EXPECT_EQ(pixelsOf(readListing(listing).picture),
                  (std::vector<PixelColour>{Red5, Blue5, Red5}))
            << listing;
    }
    // The decimal form of the same rule: with addend -1, the numbers -1 and 0 pick entries 0 and
    // 1. A bare "Rem" line with no text is accepted.
    EXPECT_EQ(pixelsOf(readListing("Rem\nData 3,1,2,-1\nRem\nData 32799,64512,\nRem\n"
                                   "Data -1,0,-1")
                           .picture),
              (std::vector<PixelColour>{Red5, Blue5, Red5}));
}

// Columns count from 1 and point where the bad item starts. After "Data " the first word is at
// column 6, so a second four-digit word starts at column 10.
TEST(ListingReader, FaultsNameTheirPlace) {
    const std::string indexedHead = "Rem BMP Size Data X,Y & No of color & Added No.\n";
    struct Case {
        std::string listing;
        std::string message;
    };
    // Worked limits: 10 colours with addend 247 put the highest index, 9, at 256, above 255. A
    // count of 257 fails outright. Direct decimal data takes no -1, although indexed pixel numbers
    // do.
    const Case cases[] = {
        {"", "the listing holds no line"},
        {"\r\n \n", "the listing holds no line"},
        {"Picture\nData 1,1", "line 1: neither a \"Data \" nor a \"Rem \" line: not a listing"},
        {"Data 8\nData FFFF", "line 1: not a size line \"Data WIDTH,HEIGHT\""},
        {"Data 8,-1\nData FFFF", "line 1: not a size line \"Data WIDTH,HEIGHT\""},
        {"Data 0,1\n", "line 1: the size 0 x 1 is beyond the bitmap limits"},
        {"Data 65536,1\n", "line 1: the size 65536 x 1 is beyond the bitmap limits"},
        {"Data 20000,20000\n", "line 1: the size 20000 x 20000 is beyond the bitmap limits"},
        {"Data 2,1", "line 1: the listing holds 0 of the 2 pixels its size needs"},
        {"Data 2,1\n\nData FFFF\n", "line 3: the listing holds 1 of the 2 pixels its size needs"},
        {"Data 1,1\nData FFFF8000", "line 2, column 10: more pixels than its size needs (1)"},
        {"Data 2,1\nData FFFG8000", "line 2, column 6: not a colour word of 4 hexadecimal digits"},
        {"Data 2,1\nData FFFF800", "line 2, column 10: not a colour word of 4 hexadecimal digits"},
        // Past words read together from the same line.
        {"Data 2,1\nData 0000001f7C00", "line 2, column 14: more pixels than its size needs (2)"},
        {"Data 4,1\nData 00001F00 0000000",
         "line 2, column 14: not a colour word of 4 hexadecimal digits"},
        {"Data 2,1\nData 1,x", "line 2, column 8: not a decimal number"},
        {"Data 3,1\nData 1,,2", "line 2, column 8: not a decimal number"},
        {"Data 3,1\nData 1,2 3", "line 2, column 10: not a decimal number"},
        {"Data 2,1\nData 65536,1", "line 2, column 6: not a colour word (0 to 65535)"},
        {"Data 2,1\nData -1,1", "line 2, column 6: not a decimal number"},
        {"Data 2,1\nRem colours\nData 1,2", "line 2: a \"Data \" line was expected"},
        {indexedHead + "Data 8,2,4\n",
         "line 2: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\""},
        {indexedHead + "Rem\n", "line 2: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\""},
        {indexedHead + "Data 1,1,0,0\n", "line 2: the colour count is not 1 to 256"},
        {indexedHead + "Data 1,1,257,-1\n", "line 2: the colour count is not 1 to 256"},
        {indexedHead + "Data 1,1,1,7 x\n", "line 2: the addend '7 x' is not an integer"},
        {indexedHead + "Data 1,1,10,247\n",
         "line 2: the addend and the colour count give colour numbers above 255"},
        {indexedHead + "Data 1,1,1,0\nData FFFF\n", "line 3: a \"Rem \" line was expected"},
        {indexedHead + "Data 1,1,1,0\nRem\nData FFFF\n",
         "the listing ends after line 4, before its pixel data"},
        {indexedHead + "Data 1,1,2,0\nRem\nData FFFF\nRem\nData 00\n",
         "line 2: the colour count 2 does not match the 1 colour words of the table"},
        {indexedHead + "Data 1,1,1,0\nRem\nData FFFF\nRem\nData 01\n",
         "line 6, column 6: the pixel number 1 is outside the colour table (0 to 0)"},
        {indexedHead + "Data 1,1,1,0\nRem\nData 65535,\nRem\nData -1\n",
         "line 6, column 6: the pixel number -1 is outside the colour table (0 to 0)"},
        {indexedHead + "Data 1,1,1,0\nRem\nData FFFF\nRem\nData 0G\n",
         "line 6, column 6: not a pixel number of 2 hexadecimal digits"},
        {indexedHead + "Data 1,1,1,-1\nRem\nData FFFF\nRem\nData FFFFFFF\n",
         "line 6, column 6: not a pixel number of 8 hexadecimal digits"},
        {indexedHead + "Data 2,1,2,-1\nRem\nData FFFF8000\nRem\nData FFFFFFFF0\n",
         "line 6, column 14: not a pixel number of 2 or 8 hexadecimal digits"},
        {indexedHead + "Data 1,1,1,0\nRem\nData FFFF\nRem\nData 00\nRem\n",
         "line 7: a \"Data \" line was expected"},
        {"{\\rtf1 Data 1,1\\par",
         "not an RTF document as the programs save it: its groups do "
         "not balance"},
    };
    // Each case must throw; a case that reads compares "(read)" against its message and fails.
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.listing), c.message) << c.listing;
}

// The Japanese messages carry the same line, column and pixel counts as the English ones.
TEST(ListingReader, FaultsInJapanese) {
    EXPECT_EQ(failureOf("Data 2,1\nData FFFG8000", messages::Language::Japanese),
              "2 行目 6 桁目: 4 桁の 16 進数の色ワードではありません");
    EXPECT_EQ(failureOf("Data 2,1", messages::Language::Japanese),
              "1 行目: リストのピクセルは 0 個で、大きさには 2 個必要です");
    EXPECT_EQ(failureOf("", messages::Language::Japanese), "リストに行がありません");
}

// A size the bitmap limits allow takes no more memory than the listing's
// text can fill before the missing pixels are reported.
TEST(ListingReader, ALargeSizeWithFewPixelsFailsCleanly) {
    // 16384 x 16384 is 268435456 pixels, inside the limits that reject 20000 x 20000. The reader
    // still reports the shortfall at the line where the data ran out.
    EXPECT_EQ(failureOf("Data 16384,16384\nData FFFF"),
              "line 2: the listing holds 1 of the 268435456 pixels its size needs");
}

}  // namespace
}  // namespace quintarel
