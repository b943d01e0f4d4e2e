/*
 * Tests Form's frame through OneBoxForm, which holds one text box and one button. The fake dialogs
 * record every box, and their whileBoxOpen hook captures what the text box shows while a box is
 * up. Each command test writes lines through the sink, then ends, shows a box, or throws. It then
 * checks the lines shown, the error box's text and title, whether the after-error step ran, and
 * that the window goes on.
 */
#include "form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <new>
#include <string>

#include "fake_dialogs.h"
#include "messages.h"
#include "platform_error.h"
#include "rich_edit.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

// A window of the smallest kind, to run commands in the shared frame.
class OneBoxForm : public Form {
  public:
    // Asked for 200 x 150 at (10, 20), frame included; the text box is made first, the button
    // second.
    explicit OneBoxForm(Dialogs& dialogs) : Form("Test", QRect(10, 20, 200, 150), &dialogs) {
        RichEdit1 = addRichEdit("RichEdit1", {0, 0, 100, 50});
        Button1 = addButton("Button1", "Go", {100, 0, 50, 25}, true);
    }
    using Form::command;
    using Form::messageBox;
    RichEdit* RichEdit1;
    QPushButton* Button1;
};

TEST_F(WindowPieces, FormIsAFixedSilverWindowWithItsClientAreaInsideTheFrame) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    EXPECT_EQ(form.size(), QSize(192, 123));  // 200 x 150 less the frame and caption
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    EXPECT_EQ(utf8(form.windowTitle()), "Test");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(form.font().pixelSize(), 12);
    // A new text box shows its own object name as its text.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "RichEdit1");
}

TEST_F(WindowPieces, CommandStoppedByAnErrorShowsItsLinesThenTheErrorBox) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    std::string shownBehindBox;
    bool afterErrorRanFirst = false;
    bool afterErrorRan = false;
    // Runs while the fake's box is up, recording what the window shows behind it at that moment.
    dialogs.whileBoxOpen = [&] {
        shownBehindBox = utf8(form.RichEdit1->toPlainText());
        afterErrorRanFirst = afterErrorRan;
    };
    form.command(
        [&] {
            form.RichEdit1->makeEmpty();
            // The line goes to the sink, not the widget; it must still be on screen when the error
            // box opens.
            form.RichEdit1->lineSink().replaceAll("Data 16,16");
            form.Button1->setEnabled(false);
            throw PlatformError(messages::NotABitmap);
        },
        [&] { afterErrorRan = true; });
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The title comes from the name the program was started as.
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::NotABitmap) + ".", "Calbrey"}));
    EXPECT_EQ(shownBehindBox, "Data 16,16");
    // The after-error step ran before the error box was shown.
    EXPECT_TRUE(afterErrorRanFirst);
    EXPECT_FALSE(form.Button1->isEnabled());  // what the command changed stays changed
}

TEST_F(WindowPieces, ErrorBoxAddsThePeriodOnlyAfterACharacterThatSortsAfterIt) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    struct Case {
        // Worked cases: ' ' (0x20) and ',' (0x2C) sort before '.' (0x2E) and get no period, while
        // '7' (0x37) and the non-ASCII endings sort after it and get one.
        std::string message, shown;
    } cases[] = {
        {"ﾌｧｲﾙ a.rtf を作成できません", "ﾌｧｲﾙ a.rtf を作成できません."},
        {"'x' は整数ではありません", "'x' は整数ではありません."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"already ends.", "already ends."},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a comma,", "ends in a comma,"},
    };
    for (const Case& c : cases) {
        // Cleared each round, so the one box checked is this case's.
        dialogs.boxes.clear();
        form.command([&] { throw PlatformError(c.message); });
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, c.shown);
    }
}

TEST_F(WindowPieces, CommandThatEndsShowsItsLinesAndAnyOtherFailureIsShownNotThrown) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    std::string shownBehindBox;
    dialogs.whileBoxOpen = [&] { shownBehindBox = utf8(form.RichEdit1->toPlainText()); };
    form.command([&] {
        form.RichEdit1->makeEmpty();
        form.RichEdit1->lineSink().replaceAll("Data 1,1");
        // A message box opened mid-command already shows the lines written so far.
        form.messageBox("text", "caption");
        // Written after the message box, this line still goes after the lines already shown.
        form.RichEdit1->lineSink().addLine("Data FFFF");
    });
    EXPECT_EQ(shownBehindBox, "Data 1,1");
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1\nData FFFF");

    dialogs.boxes.clear();
    // bad_alloc is caught inside command and becomes an error box instead of leaving the call.
    EXPECT_NO_THROW(form.command([] { throw std::bad_alloc(); }));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, ShownBox::Error);
}

TEST_F(WindowPieces, RunningOutOfMemoryIsShownAsAPlatformErrorAndTheWindowGoesOn) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    bool afterErrorRan = false;
    form.command(
        [&] {
            form.RichEdit1->makeEmpty();
            form.RichEdit1->lineSink().replaceAll("Data 1,1");
            throw std::bad_alloc();
        },
        [&] { afterErrorRan = true; });
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Running out of memory shows its own fixed message, titled with the program's name like any
    // other error.
    EXPECT_EQ(dialogs.boxes[0], (ShownBox{ShownBox::Error, "メモリが足りません.", "Calbrey"}));
    EXPECT_TRUE(afterErrorRan);
    // The lines written before the failure stay shown.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1");

    // The next command runs as usual.
    form.command([&] { form.RichEdit1->lineSink().addLine("Data FFFF"); });
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    // addLine without makeEmpty appends after the line already shown.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1\nData FFFF");
}

}  // namespace
}  // namespace quintarel::window
