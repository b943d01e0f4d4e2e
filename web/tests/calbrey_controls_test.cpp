// Calbrey's window driven offscreen beside the table the page takes: after
// each step, the controls the page would enable are those the window enables.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <string>

#include "Gconv.h"
#include "bmp_writer.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "page_table.h"
#include "test_application.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using quintarel::web::testing::PageTable;

struct Step {
    const char* what;
    std::function<void(TForm1&, FakeDialogs&, const TempDir&)> act;
    std::initializer_list<const char*> events;  // what the page applies for it
};

TEST(CalbreyControls, ThePageTableFollowsTheWindowThroughEveryEvent) {
    testApplication("/opt/quintarel/bin/Calbrey");
    TempDir dir;
    writeFile(dir.file("wide12.bmp"), encodeBmp24(filledBitmap(12, 2, White)));
    writeFile(dir.file("icon.ico"), iconFile(16, Blue));

    FakeDialogs dialogs;
    TForm1 window(&dialogs);
    PageTable page("Calbrey");
    page.expectSameControls(window);
    page.apply({"ProgramStart"});
    page.expectSameStates(window);

    const auto loading = [](const char* file) {
        return [file](TForm1& w, FakeDialogs& d, const TempDir& t) {
            d.openAnswers.emplace_back(t.file(file));
            w.Button1->click();
        };
    };
    const auto list = [](TForm1& w, FakeDialogs&, const TempDir&) { w.Button2->click(); };
    const Step steps[] = {
        {"load", loading("wide12.bmp"), {"PictureLoaded"}},
        // 12 pixels wide is no sprite: refused before the listing begins.
        {"list as a sprite", list, {}},
        {"no sprite", [](TForm1& w, FakeDialogs&, const TempDir&) { w.CheckBox3->click(); }, {}},
        {"list", list, {"ListingBegins", "ListingEnds"}},
        {"save",
         [](TForm1& w, FakeDialogs& d, const TempDir& t) {
             d.saveAnswers.emplace_back(t.file("out.rtf"));
             w.Button4->click();
         },
         {"TextSaved"}},
        {"load an icon", loading("icon.ico"), {"PictureLoaded"}},
        {"list the icon", list, {"ListingBegins", "ListingStopped"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(window, dialogs, dir);
        page.apply(step.events);
        page.expectSameStates(window);
    }
    // The refusal and the icon each said so in a box.
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(window.Label2->text(), page.sizeText("Label2", 16));
}

}  // namespace
}  // namespace quintarel
