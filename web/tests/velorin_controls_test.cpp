// Velorin's window driven offscreen beside the table the page takes: after
// each step, the controls the page would enable are those the window enables.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <string>

#include "Gconv2.h"
#include "bmp_writer.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "page_table.h"
#include "test_application.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using quintarel::web::testing::PageTable;

// One action on the window and the events the page applies after it. An empty list means the
// page's states stay as they are, and the window must still match them.
struct Step {
    const char* what;
    std::function<void(TForm1&, FakeDialogs&, const TempDir&)> act;
    std::initializer_list<const char*> events;  // what the page applies for it
};

// The path is queued as the fake open dialog's answer before Button1 is clicked, so the load that
// the click starts gets this file.
void load(TForm1& window, FakeDialogs& dialogs, const TempDir& dir, const char* file) {
    dialogs.openAnswers.emplace_back(dir.file(file));
    window.Button1->click();
}

TEST(VelorinControls, ThePageTableFollowsTheWindowThroughEveryEvent) {
    testApplication("/opt/quintarel/bin/Velorin");
    TempDir dir;
    const std::vector<PixelColour> row{White, White, Red, Red, Blue, Blue, Black, Black};
    writeFile(dir.file("sprite.bmp"), encodeBmp24(bitmapFromRows({row, row})));
    // green.bmp brings in green, which the later listing against the fixed palette reports as
    // ListingOutsideFixedTable.
    const std::vector<PixelColour> green{White, White, Green, Green, White, White, Green, Green};
    writeFile(dir.file("green.bmp"), encodeBmp24(bitmapFromRows({green, green})));
    // The icon loads, but reducing it stops the command, and its side of 16 ends up in Label1.
    writeFile(dir.file("icon.ico"), iconFile(16, Blue));

    FakeDialogs dialogs;
    TForm1 window(&dialogs);
    PageTable page("Velorin");
    page.expectSameControls(window);
    // The page's table starts with every control enabled, so ProgramStart has to be applied before
    // the first state comparison.
    page.apply({"ProgramStart"});
    page.expectSameStates(window);

    // Each step names its button by a member pointer, which is dereferenced on whichever window
    // the step is given.
    const auto click = [](QPushButton* TForm1::*button) {
        return [button](TForm1& w, FakeDialogs&, const TempDir&) { (w.*button)->click(); };
    };
    const auto loading = [](const char* file) {
        return [file](TForm1& w, FakeDialogs& d, const TempDir& t) { load(w, d, t, file); };
    };
    const Step steps[] = {
        {"load", loading("sprite.bmp"), {"PictureLoaded"}},
        {"reduce", click(&TForm1::Button3), {"ReductionBegins", "ReductionEnds"}},
        {"census", click(&TForm1::Button7), {"CensusSucceeds"}},
        {"list", click(&TForm1::Button2), {"ListingBegins", "ListingEnds"}},
        {"save",
         [](TForm1& w, FakeDialogs& d, const TempDir& t) {
             d.saveAnswers.emplace_back(t.file("out.rtf"));
             w.Button4->click();
         },
         {"TextSaved"}},
        {"fix the palette",
         [](TForm1& w, FakeDialogs&, const TempDir&) { w.CheckBox5->click(); },
         {}},
        {"load another", loading("green.bmp"), {"PictureLoaded"}},
        {"reduce it", click(&TForm1::Button3), {"ReductionBegins", "ReductionEnds"}},
        {"its census", click(&TForm1::Button7), {"CensusSucceeds"}},
        {"list outside the fixed palette",
         click(&TForm1::Button2),
         {"ListingBegins", "ListingOutsideFixedTable"}},
        {"load an icon", loading("icon.ico"), {"PictureLoaded"}},
        {"reduce the icon", click(&TForm1::Button3), {"ReductionBegins", "CommandStopped"}},
    };
    // Steps run in order because each one relies on the window state the earlier ones left.
    // SCOPED_TRACE names the step in any failure.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(window, dialogs, dir);
        page.apply(step.events);
        page.expectSameStates(window);
    }
    // The outside listing and the icon each said so in a box.
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    // sizeText gives the table's size-label text for Label1 followed by 16, the side of the icon
    // loaded last.
    EXPECT_EQ(window.Label1->text(), page.sizeText("Label1", 16));
}

}  // namespace
}  // namespace quintarel
