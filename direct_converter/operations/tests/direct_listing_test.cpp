/*
 * Tests of the direct listing: a size line "Data w,h" followed by lines of one 16-bit word per
 * pixel, in hexadecimal or decimal, with the sprite and transparency options changing the words.
 * The listing helper writes into an unlimited text box and reads its lines back. Other tests write
 * into a limited box, or list an icon, to see that an error stops the output after what was
 * already written. checkDirectListing is tested on its own, as the size check that runs before any
 * listing.
 */
#include "direct_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_throw_message.h"
#include "fixtures.h"
#include "platform_error.h"
#include "text_box_lines.h"
#include "text_lines.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Uses the picture's own size as the taken size, so only the test that passes its own size can
// list past the picture's edge.
std::vector<std::string> listing(const WorkingPicture& picture, const ListingOptions& options) {
    TextBoxLines box(Unlimited);
    writeDirectListing(picture, takeSize(picture), options, box);
    return linesOf(box);
}

const WorkingPicture EightByOne =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});

TEST(DirectListing, WorkedExample) {
    struct Case {
        ListingOptions options;
        const char* pixelLine;
    };
    // White gives FFFF, or 0000 when white is transparent. The decimal line holds the same words:
    // 65535 is FFFF, 32799 is 801F, 64512 is FC00 and 32768 is 8000.
    const Case cases[] = {
        {{.hexadecimal = true, .sprite = true}, "Data FFFFFFFF801F801FFC00FC0080008000"},
        {{.hexadecimal = true, .sprite = true, .whiteTransparent = true},
         "Data 00000000801F801FFC00FC0080008000"},
        {{.hexadecimal = false, .sprite = true},
         "Data 65535,65535,32799,32799,64512,64512,32768,32768"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listing(EightByOne, c.options),
                  (std::vector<std::string>{"Data 8,1", c.pixelLine}));
}

TEST(DirectListing, SixteenBySixteenSpriteGivesOneLinePerRow) {
    const auto lines = listing(noiseBitmap(16, 16, 5), {});
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "Data 16,16");
    // Each row line is "Data " followed by 16 words of four hex digits, 5 + 64 characters.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 5u + 64u) << i;
}

TEST(DirectListing, DecimalContinuationLinesBeginWithAComma) {
    const auto lines = listing(filledBitmap(8, 3, White), {.hexadecimal = false});
    // Eleven "65535," fill a line; the 24 pixels take three lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(0, 11), "Data 65535,");
    EXPECT_EQ(lines[2].substr(0, 6), "Data ,");
    EXPECT_EQ(lines[3].substr(0, 6), "Data ,");
    EXPECT_NE(lines[3].back(), ',');  // the section closes at its last value
}

TEST(DirectListing, ScanUsesTheTakenSizeNotThePicturesOwn) {
    // A taken size wider than the picture reads -1 beyond it, as any position outside does.
    TextBoxLines box(Unlimited);
    writeDirectListing(EightByOne, {16, 1}, {}, box);
    EXPECT_EQ(
        box.lines(),
        (std::vector<std::string_view>{
            "Data 16,1", "Data FFFFFFFF801F801FFC00FC0080008000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}));
}

TEST(DirectListingCheck, SpriteWidth) {
    EXPECT_EQ(checkDirectListing({8, 1}, {.sprite = true}), DirectCheck::Ok);
    EXPECT_EQ(checkDirectListing({9, 1}, {.sprite = true}), DirectCheck::Size);
    EXPECT_EQ(checkDirectListing({9, 1}, {.sprite = false}), DirectCheck::Ok);
}

// The size line is written before any pixel is read, so it is the only line left in the box when
// the icon throws.
TEST(DirectListing, AnIconFailsAtItsFirstPixelAfterTheSizeLine) {
    const auto icon = WorkingPicture::icon(16, 16, {});
    TextBoxLines box(Unlimited);
    EXPECT_THROW_MSG(writeDirectListing(icon, takeSize(icon), {}, box), PlatformError,
                     "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です");
    EXPECT_EQ(box.lines(), (std::vector<std::string_view>{"Data 16,16"}));
}

TEST(DirectListing, AFullTextBoxStopsTheListingWithWhatFitted) {
    // The size line takes 11 characters with its line end and each row 70, so a third row would
    // reach 11 + 3 * 70 = 221.
    TextBoxLines box(200);
    EXPECT_THROW(writeDirectListing(filledBitmap(16, 16, Red), {16, 16}, {}, box), PlatformError);
    EXPECT_EQ(box.lineCount(), 3u);  // the size line and two full rows: 11 + 2 * 70 < 200
}

}  // namespace
}  // namespace quintarel
