/*
 * Checks the three outcomes of runListingCommand on a line box: a refused sprite width, a listed
 * bitmap, and an icon that throws. Each test records whether the begin callback ran, because that
 * callback stands for the listing beginning and the box being emptied.
 */
#include "window_listing.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "expect_throw_message.h"
#include "fixtures.h"
#include "platform_error.h"
#include "text_box_lines.h"

namespace quintarel::controls::calbrey {
namespace {

using namespace quintarel::testing;

// The test expects a 12-pixel-wide sprite to fail the width check, so begin must never run and the
// box keeps its old line.
TEST(CalbreyListingCommand, ARefusedPictureLeavesTheBoxAndTheControlsAlone) {
    const WorkingPicture picture = filledBitmap(12, 2, White);
    TextBoxLines box;
    box.addLine("kept");
    bool begun = false;
    EXPECT_EQ(runListingCommand(picture, takeSize(picture), {.sprite = true},
                                [&]() -> LineSink& {
                                    begun = true;
                                    return box;
                                }),
              ListingCommand::Refused);
    EXPECT_FALSE(begun);
    EXPECT_EQ(box.lines(), (std::vector<std::string_view>{"kept"}));
}

// Width 8 passes the sprite check, and begin clears the box, so the first line must be the size
// line and not the old one.
TEST(CalbreyListingCommand, ABitmapIsListedIntoTheSinkTheListingBeganWith) {
    const WorkingPicture picture = filledBitmap(8, 1, White);
    TextBoxLines box;
    box.addLine("old");
    EXPECT_EQ(runListingCommand(picture, takeSize(picture), {.sprite = true},
                                [&]() -> LineSink& {
                                    box.clear();
                                    return box;
                                }),
              ListingCommand::Listed);
    EXPECT_EQ(box.lines().front(), "Data 8,1");
}

// What the page shows for an icon: the size line, then the window's message.
TEST(CalbreyListingCommand, AnIconStopsAfterItsSizeLine) {
    const auto icon = WorkingPicture::icon(16, 16, {});
    TextBoxLines box;
    bool begun = false;
    EXPECT_THROW_MSG(runListingCommand(icon, takeSize(icon), {},
                                       [&]() -> LineSink& {
                                           begun = true;
                                           return box;
                                       }),
                     PlatformError, "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です");
    // Begin runs before any pixel is read, so the size line is already written when the icon
    // throws on its first pixel.
    EXPECT_TRUE(begun);
    EXPECT_EQ(box.lines(), (std::vector<std::string_view>{"Data 16,16"}));
}

}  // namespace
}  // namespace quintarel::controls::calbrey
