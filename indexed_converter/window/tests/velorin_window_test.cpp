// Velorin's window driven as a user drives it: clicks on its buttons and
// check boxes, typing into the addend field, the dialogs answered by a
// stand-in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Gconv2.h"
#include "bmp_writer.h"
#include "component_table.h"
#include "drop_events.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "listing_reader.h"
#include "messages.h"
#include "opening_ways.h"
#include "rtf_paragraphs.h"
#include "test_application.h"
#include "wait_cursor.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using namespace quintarel::window::testing;
using quintarel::window::waitCursorShown;

// toStdString gives UTF-8, so the Japanese captions compare byte for byte with this file's UTF-8
// literals.
std::string utf8(const QString& text) { return text.toStdString(); }

// Part of the window that a command may leave with the hourglass: none must.
bool hourglassLeft() { return QApplication::overrideCursor() != nullptr; }

// Two rows of white, white, red, red, blue, blue, black, black.
WorkingPicture workedExample() {
    // Each colour first appears in its own pair, so the census gives white, red, blue and black
    // slots in that order, and WorkedListingHex's pixel line reads 00 00 01 01 02 02 03 03 twice.
    const std::vector<PixelColour> row{White, White, Red, Red, Blue, Blue, Black, Black};
    return bitmapFromRows({row, row});
}

// The same four colours the other way round, so its own census numbers them
// differently from the worked example's.
WorkingPicture reversedExample() {
    // Because the colours are first seen in the opposite order, its own census lists the worked
    // example's four palette words reversed (8000FC00801FFFFF).
    const std::vector<PixelColour> row{Black, Black, Blue, Blue, Red, Red, White, White};
    return bitmapFromRows({row, row});
}

// 512 colours that stay apart after every reduction to 32768 colours.
WorkingPicture tooManyColours() {
    PixelBuffer pixels;
    // 32 by 16 pixels, each with x times 8 in the low byte and y times 8 in the next byte, so all
    // 512 differ. Multiples of 8 lose nothing when the low three bits of each byte are cleared, as
    // the 32768 reduction does in the tests below, so the census still meets more colours than it
    // can hold.
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) pixels.push_back((x * 8) | ((y * 8) << 8));
    return WorkingPicture::bitmap(32, 16, std::move(pixels));
}

// The worked example's listing, after the 32768 reduction and a census.
const char* const WorkedListingHex =
    "Rem BMP Size Data X,Y & No of color & Added No.\n"
    "Data 8,2,4,0\n"
    "Rem Pallet Data\n"
    "Data FFFF801FFC008000\n"
    "Rem BMP Data\n"
    "Data 00000101020203030000010102020303";

// Button1 to Button8, then CheckBox5: the columns of the availability table.
const char* const Columns[] = {"Button1", "Button2", "Button3", "Button4",  "Button5",
                               "Button6", "Button7", "Button8", "CheckBox5"};

// Enabled controls after the census of a bitmap that was never listed.
const char* const AfterCensus = "Button1 Button2 Button3 Button5 Button6 Button7 Button8 CheckBox5";
// AfterCensus plus Button4: what ListingEnds leaves.
const char* const AfterListing =
    "Button1 Button2 Button3 Button4 Button5 Button6 Button7 Button8 CheckBox5";

// One thing the user does: pick a file in the open dialog (none: cancel
// it), click a control, type an addend, or choose a name in the save dialog.
struct Step {
    enum Kind { Load, Click, Addend, Save } kind;
    // For Load and Save, nullptr queues an empty answer, which the dialog returns as a cancel.
    const char* what;  // file, control, text; nullptr cancels a dialog
};
Step load(const char* file) { return {Step::Load, file}; }
Step click(const char* control) { return {Step::Click, control}; }
Step addend(const char* text) { return {Step::Addend, text}; }
Step save(const char* file) { return {Step::Save, file}; }

// Every test gets a fresh temporary folder, dialog answers and window; tests that need several
// windows build their own.
class VelorinWindow : public ::testing::Test {
  protected:
    // Sets up the application once for the whole suite, before any window is made.
    static void SetUpTestSuite() { testApplication("/opt/quintarel/bin/Velorin"); }

    // wide12.bmp fails the sprite size check by its width of 12, large.bmp is bigger than the 320
    // by 224 view, many.bmp overflows the census, and icon.ico is not a bitmap.
    void SetUp() override {
        writeFile(dir.file("sprite.bmp"), encodeBmp24(workedExample()));
        writeFile(dir.file("reversed.bmp"), encodeBmp24(reversedExample()));
        const std::vector<PixelColour> greenRow{White, White, Green, Green,
                                                White, White, Green, Green};
        writeFile(dir.file("green.bmp"), encodeBmp24(bitmapFromRows({greenRow, greenRow})));
        writeFile(dir.file("wide12.bmp"), encodeBmp24(filledBitmap(12, 2, White)));
        writeFile(dir.file("square16.bmp"), encodeBmp24(filledBitmap(16, 16, Red)));
        writeFile(dir.file("large.bmp"), encodeBmp24(filledBitmap(400, 300, Green)));
        writeFile(dir.file("many.bmp"), encodeBmp24(tooManyColours()));
        writeFile(dir.file("icon.ico"), iconFile(16, Blue));
    }

    // Does `step` on `window` as the user would; the control clicked must be enabled.
    void perform(TForm1& window, FakeDialogs& answers, const Step& step) {
        switch (step.kind) {
            case Step::Load:
                // The answer must be queued before the click, because the window asks its dialog
                // during the click.
                answers.openAnswers.push_back(step.what ? std::optional(dir.file(step.what))
                                                        : std::nullopt);
                // An ASSERT in this void member returns only from perform, so callers check
                // HasFatalFailure to stop the test.
                ASSERT_TRUE(window.Button1->isEnabled());
                window.Button1->click();
                break;
            case Step::Save:
                answers.saveAnswers.push_back(step.what ? std::optional(dir.file(step.what))
                                                        : std::nullopt);
                ASSERT_TRUE(window.Button4->isEnabled());
                window.Button4->click();
                break;
            case Step::Click: {
                // Looks the control up by object name. QAbstractButton covers push buttons and
                // check boxes alike, and click() toggles a check box and emits clicked, so its
                // handler runs as for a mouse click.
                auto* control = window.findChild<QAbstractButton*>(step.what);
                ASSERT_NE(control, nullptr) << step.what;
                ASSERT_TRUE(control->isEnabled()) << step.what << " cannot be clicked";
                control->click();
                break;
            }
            case Step::Addend:
                // setText runs no handler; the addend is read only when Button2 is clicked.
                window.Edit1->setText(QString::fromUtf8(step.what));
                break;
        }
    }
    void perform(std::initializer_list<Step> steps) {
        for (const Step& step : steps) perform(form, dialogs, step);
    }

    // The enabled controls among the table's columns, in its order.
    static std::string enabled(const TForm1& window) {
        // Joins the names with single spaces in Columns order, so results compare directly with
        // strings such as AfterCensus. It is static so loops can ask about windows of their own.
        std::string names;
        for (const char* name : Columns)
            if (window.findChild<QWidget*>(name)->isEnabled()) {
                if (!names.empty()) names += ' ';
                names += name;
            }
        return names;
    }
    std::string enabled() const { return enabled(form); }
    std::string box() const { return utf8(form.RichEdit1->toPlainText()); }
    // Line n of the box (0 is the first), empty when it has fewer.
    std::string line(qsizetype n) const {
        const QStringList lines = form.RichEdit1->toPlainText().split(u'\n');
        return n < lines.size() ? utf8(lines[n]) : std::string();
    }

    // Declared in this order, dir and dialogs are built before form, which holds a pointer to
    // dialogs, and are destroyed after it.
    TempDir dir;
    FakeDialogs dialogs;
    TForm1 form{&dialogs};
};

// Columns: object name, class, geometry, caption, enabled, ticked. Only Button1 of the buttons
// starts enabled, and only CheckBox2 and CheckBox3 start ticked.
TEST_F(VelorinWindow, ComponentsAreNamedPlacedCaptionedAndSetUp) {
    const window::testing::ComponentRow table[] = {
        {"Image1", "quintarel::window::PictureView", {0, 0, 320, 224}, "", true, false},
        {"Label1", "quintarel::window::Label", {328, 8, 38, 12}, "Width  :", true, false},
        {"Label2", "quintarel::window::Label", {328, 24, 39, 12}, "Height :", true, false},
        {"Label3", "quintarel::window::Label", {504, 128, 36, 12}, "未測定", true, false},
        {"Label4", "quintarel::window::Label", {448, 128, 54, 12}, "使用色数：", true, false},
        {"Label5", "quintarel::window::Label", {448, 152, 60, 12}, "色番号加数", true, false},
        {"Button1", "QPushButton", {328, 40, 113, 25}, "画像読込", true, false},
        {"Button2", "QPushButton", {448, 168, 113, 25}, "Text作成", false, false},
        {"Button4", "QPushButton", {448, 200, 113, 25}, "Text保存", false, false},
        {"RichEdit1", "quintarel::window::RichEdit", {0, 232, 561, 129}, "RichEdit1", true, false},
        {"CheckBox1", "QCheckBox", {448, 56, 89, 17}, "白を透明色に", true, false},
        {"CheckBox2", "QCheckBox", {448, 8, 89, 17}, "16進数データ", true, true},
        {"CheckBox3", "QCheckBox", {448, 32, 105, 17}, "スプライトデータ ", true, true},
        {"CheckBox4", "QCheckBox", {448, 80, 97, 17}, "黒を透明色に", true, false},
        {"Button3", "QPushButton", {328, 72, 113, 25}, "32768色へ減色", false, false},
        {"Button5", "QPushButton", {328, 104, 113, 25}, "4096色へ減色", false, false},
        {"Button6", "QPushButton", {328, 136, 113, 25}, "512色へ減色", false, false},
        {"Button7", "QPushButton", {328, 200, 113, 25}, "256カラーチェック", false, false},
        {"Button8", "QPushButton", {328, 168, 113, 25}, "64色へ減色", false, false},
        {"Edit1", "QLineEdit", {520, 144, 33, 20}, "0", true, false},
        {"CheckBox5", "QCheckBox", {448, 104, 105, 17}, "パレット固定", false, false},
    };
    window::testing::expectComponents(form, table);
    EXPECT_TRUE(form.Label5->alignment() & Qt::AlignVCenter);
    EXPECT_FALSE(form.RichEdit1->isReadOnly());
    EXPECT_FALSE(form.Edit1->isReadOnly());
}

TEST_F(VelorinWindow, WindowHasItsCaptionPlaceSizeFontAndColour) {
    EXPECT_EQ(utf8(form.objectName()), "Form1");
    EXPECT_STREQ(form.metaObject()->className(), "TForm1");
    EXPECT_EQ(utf8(form.windowTitle()), "Quintarel Ver 1.5");
    EXPECT_EQ(form.pos(), QPoint(215, 111));
    // The outer 573 by 389 leaves 565 by 362 inside, 8 less across and 27 less down. Equal minimum
    // and maximum sizes keep the window from being resized.
    EXPECT_EQ(form.size(), QSize(565, 362));  // 573 x 389 outside
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(QFontInfo(form.Button7->font()).pixelSize(), 12);
    EXPECT_EQ(utf8(form.CheckBox5->font().families().first()), "ＭＳ Ｐゴシック");
}

TEST_F(VelorinWindow, DisabledCheckBoxCaptionStandsOutFromTheSilver) {
    // CheckBox5 starts disabled: its caption, right of the indicator, must still be read.
    const QImage shown = form.CheckBox5->grab().toImage();
    int darkest = 255;
    // x starts at 20 to skip the indicator. A darkest grey of at most 0x90 is well below the 192
    // of the silver behind it.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 20; x < shown.width(); ++x)
            darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    EXPECT_LE(darkest, 0x90);
}

TEST_F(VelorinWindow, TabGoesThroughTheControlsInTheirOrder) {
    // The chain starts at Button1 and follows setTabOrder's list.
    EXPECT_EQ(window::testing::tabOrder(form, form.Button1),
              (std::vector<std::string>{"Button1", "Button2", "Button4", "RichEdit1", "CheckBox1",
                                        "CheckBox2", "CheckBox3", "CheckBox4", "Button3", "Button5",
                                        "Button6", "Button7", "Button8", "Edit1", "CheckBox5"}));
}

// Each walk builds its own window and answers, so its enabled set depends only on its own steps,
// and the cursor is checked after every step. "icon reduced after a census", for example, ends
// with Button1 from CommandStopped and CheckBox5 kept from the census.
TEST_F(VelorinWindow, EachEventLeavesExactlyTheRightCommandsAvailable) {
    struct Walk {
        const char* what;
        std::vector<Step> steps;
        const char* enabled;
    } walks[] = {
        {"program start", {}, "Button1"},
        {"cancelled load", {load(nullptr)}, "Button1"},
        {"picture loaded", {load("sprite.bmp")}, "Button1 Button3 Button5 Button6 Button8"},
        {"reduced to 32768",
         {load("sprite.bmp"), click("Button3")},
         "Button1 Button3 Button5 Button6 Button7 Button8"},
        {"reduced to 4096",
         {load("sprite.bmp"), click("Button5")},
         "Button1 Button3 Button5 Button6 Button7 Button8"},
        {"reduced to 512",
         {load("sprite.bmp"), click("Button6")},
         "Button1 Button3 Button5 Button6 Button7 Button8"},
        {"reduced to 64",
         {load("sprite.bmp"), click("Button8")},
         "Button1 Button3 Button5 Button6 Button7 Button8"},
        {"census succeeds", {load("sprite.bmp"), click("Button3"), click("Button7")}, AfterCensus},
        {"census overflows",
         {load("many.bmp"), click("Button3"), click("Button7")},
         "Button1 Button3 Button5 Button6 Button7 Button8"},
        {"palette fixed",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("CheckBox5")},
         AfterCensus},
        {"listing ends",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2")},
         AfterListing},
        {"size failure",
         {load("wide12.bmp"), click("Button3"), click("Button7"), click("Button2")},
         AfterCensus},
        {"addend failure",
         {load("sprite.bmp"), click("Button3"), click("Button7"), addend("253"), click("Button2")},
         AfterCensus},
        {"addend not an integer",
         {load("sprite.bmp"), click("Button3"), click("Button7"), addend("x"), click("Button2")},
         AfterCensus},
        {"colour not in the fixed palette",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("CheckBox5"),
          load("green.bmp"), click("Button3"), click("Button7"), click("Button2")},
         "Button1 Button2 Button3 Button5 Button6 Button7 Button8 CheckBox5"},
        {"text saved",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
          save("out.rtf")},
         AfterCensus},
        {"save cancelled",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"), save(nullptr)},
         AfterListing},
        {"reduced after a listing",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
          click("Button5")},
         "Button1 Button3 Button4 Button5 Button6 Button7 Button8 CheckBox5"},
        {"census after that",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
          click("Button5"), click("Button7")},
         AfterListing},
        {"reduced after a census",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button8")},
         "Button1 Button3 Button5 Button6 Button7 Button8 CheckBox5"},
        {"loaded after a listing",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
          load("sprite.bmp")},
         "Button1 Button3 Button5 Button6 Button8 CheckBox5"},
        {"load failed after a listing",
         {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
          load("missing.bmp")},
         AfterListing},
        {"icon reduced", {load("icon.ico"), click("Button3")}, "Button1"},
        {"icon reduced after a census",
         {load("sprite.bmp"), click("Button3"), click("Button7"), load("icon.ico"),
          click("Button6")},
         "Button1 CheckBox5"},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        FakeDialogs answers;
        TForm1 window(&answers);
        for (const Step& step : walk.steps) {
            perform(window, answers, step);
            // Returning ends the whole test, not only this walk.
            if (HasFatalFailure()) return;
            EXPECT_FALSE(hourglassLeft()) << "after " << (step.what ? step.what : "cancel");
        }
        EXPECT_EQ(enabled(window), walk.enabled);
    }
}

// A load sizes Image1 to the picture and resets the count; a reduction leaves the count alone.
TEST_F(VelorinWindow, LoadShowsThePictureItsSizeAndNoCountAndEmptiesTheBox) {
    perform({load("square16.bmp")});
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
    EXPECT_EQ(utf8(form.Label2->text()), "Height : 16");
    EXPECT_EQ(utf8(form.Label3->text()), "未測定");
    EXPECT_EQ(box(), "");
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 16, 16));
    EXPECT_EQ(form.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

    // The census count shows until the next load; a reduction leaves it.
    perform({click("Button3"), click("Button7")});
    EXPECT_EQ(utf8(form.Label3->text()), "1");
    perform({click("Button5")});
    EXPECT_EQ(utf8(form.Label3->text()), "1");

    // Larger than the view: the full size, beneath the other controls.
    perform({load("large.bmp")});
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 400");
    EXPECT_EQ(utf8(form.Label2->text()), "Height : 300");
    EXPECT_EQ(utf8(form.Label3->text()), "未測定");
    EXPECT_EQ(form.Image1->size(), QSize(400, 300));
    // The 400 by 300 picture reaches under the buttons, yet this point still hits Button1, so the
    // controls stay on top.
    EXPECT_EQ(form.childAt(330, 45), form.Button1);
    EXPECT_EQ(form.grab().toImage().pixelColor(200, 100), QColor(0, 255, 0));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The click unticks CheckBox2. After the new load it stays unticked, the addend stays 12, and
// CheckBox5 stays ticked and enabled.
TEST_F(VelorinWindow, LoadKeepsTheCheckBoxesTheAddendAndTheFixedPalette) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("CheckBox5"),
             click("CheckBox2"), addend("12")});
    perform({load("reversed.bmp")});
    EXPECT_TRUE(form.CheckBox5->isChecked());
    EXPECT_TRUE(form.CheckBox5->isEnabled());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_EQ(utf8(form.Edit1->text()), "12");
}

// Opens each file in every way on a window that has already listed, then compares the labels, the
// count, the enabled set, the start of the box and the boxes shown. Every way must match the
// dialog.
TEST_F(VelorinWindow, APictureDroppedOrNamedAtStartOpensAsOneChosenInTheDialog) {
    // A file with a .png name; its refusal box is compared below.
    writeFile(dir.file("picture.png"), std::string_view("\x89PNG"));
    for (const char* file : {"square16.bmp", "picture.png", "missing.bmp"}) {
        std::vector<std::string> seen;
        std::vector<std::vector<ShownBox>> boxes;
        for (OpeningWay way : OpeningWays) {
            FakeDialogs answers;
            TForm1 window(&answers);
            // A census and a listing, for a load to undo.
            for (const Step& step :
                 {load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2")})
                perform(window, answers, step);
            // Clears the setup's boxes, so only the boxes from opening are compared.
            answers.boxes.clear();
            openBy(way, window, *window.Button1, answers, dir.file(file));
            seen.push_back(utf8(window.Label1->text()) + " / " + utf8(window.Label2->text()) +
                           " / " + utf8(window.Label3->text()) + " / " + enabled(window) + " / " +
                           utf8(window.RichEdit1->toPlainText()).substr(0, 12));
            boxes.push_back(answers.boxes);
            EXPECT_FALSE(hourglassLeft()) << file;
        }
        EXPECT_EQ(seen[ByStartArgument], seen[ByDialog]) << file;
        EXPECT_EQ(seen[ByDrop], seen[ByDialog]) << file;
        EXPECT_EQ(boxes[ByStartArgument], boxes[ByDialog]) << file;
        EXPECT_EQ(boxes[ByDrop], boxes[ByDialog]) << file;
        // A successful load empties the box, resets the count and keeps CheckBox5 enabled from the
        // earlier census.
        if (std::string_view(file) == "square16.bmp") {
            EXPECT_EQ(seen[ByDialog],
                      "Width  : 16 / Height : 16 / 未測定 / Button1 Button3 Button5 Button6 "
                      "Button8 CheckBox5 / ");
        }
        if (std::string_view(file) == "picture.png") {
            EXPECT_EQ(
                boxes[ByDialog],
                (std::vector<ShownBox>{
                    {ShownBox::Error, "拡張子 .png の画像形式は処理できません.", "Velorin"}}));
        }
    }
    // While a command runs Button1 is off, and a drop is refused.
    form.Button1->setEnabled(false);
    // The drop is not even entered, so the labels keep their starting captions.
    EXPECT_FALSE(window::testing::dropFile(form, dir.file("sprite.bmp")).entered);
    EXPECT_EQ(utf8(form.Label1->text()), "Width  :");
}

TEST_F(VelorinWindow, ReturnAndEnterClickTheFocusedButtonAndTabLeavesTheTextBox) {
    // Shown and active so that key events reach the focused widgets.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    perform({load("sprite.bmp")});
    form.Button3->setFocus();
    QTest::keyClick(form.Button3, Qt::Key_Return);  // reduces: the census is possible
    EXPECT_TRUE(form.Button7->isEnabled());
    form.Button7->setFocus();
    QTest::keyClick(form.Button7, Qt::Key_Enter, Qt::KeypadModifier);
    // Keypad Enter on Button7 takes the census: four colours.
    EXPECT_EQ(utf8(form.Label3->text()), "4");
    // Enter ticks no check box.
    form.CheckBox5->setFocus();
    QTest::keyClick(form.CheckBox5, Qt::Key_Return);
    EXPECT_FALSE(form.CheckBox5->isChecked());

    form.Button2->click();
    form.RichEdit1->setFocus();
    // Tab in the rich edit moves focus on instead of inserting a tab, and the listing stays as it
    // was.
    QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.CheckBox1);
    EXPECT_EQ(box(), WorkedListingHex);
    form.hide();
}

// The box was edited by hand after the listing. A cancelled dialog must leave that text, the
// labels and availability as they were.
TEST_F(VelorinWindow, CancelledLoadChangesNothingNotEvenTheTextBox) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2")});
    form.RichEdit1->setPlainText("typed by hand");
    perform({load(nullptr)});
    EXPECT_EQ(box(), "typed by hand");
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 8");
    EXPECT_EQ(utf8(form.Label3->text()), "4");
    EXPECT_EQ(enabled(), AfterListing);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Each button acts on a fresh load of the one colour 0x9D6B35. The 32768 result is that colour
// with the low three bits of each byte cleared.
TEST_F(VelorinWindow, EachReductionButtonRunsItsReductionAndTheViewShowsIt) {
    // One colour whose channels come apart differently under each reduction.
    writeFile(dir.file("grey.bmp"), encodeBmp24(filledBitmap(8, 8, rgb(0x9D6B35))));
    struct Case {
        const char* button;
        QColor shown;
    } cases[] = {
        {"Button3", QColor(0x98, 0x68, 0x30)},
        {"Button5", QColor(0x9F, 0x6F, 0x3F)},
        {"Button6", QColor(0x9F, 0x7F, 0x3F)},
        {"Button8", QColor(0xBF, 0x7F, 0x3F)},
    };
    for (const Case& c : cases) {
        perform({load("grey.bmp"), click(c.button)});
        EXPECT_EQ(form.grab().toImage().pixelColor(4, 4), c.shown) << c.button;
    }
    // A coarser reduction after a finer one is the coarser one alone.
    perform({load("grey.bmp"), click("Button3"), click("Button8")});
    // Button3 then Button8 gives Button8's result alone.
    EXPECT_EQ(form.grab().toImage().pixelColor(4, 4), QColor(0xBF, 0x7F, 0x3F));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Options are clicked after the census, and the listing reads them when Button2 runs. The size
// line holds width 8, height 2, 4 colours and addend 0. The decimal palette line ends with a
// comma, and with white transparent only the first palette word, white's, changes.
TEST_F(VelorinWindow, WorkedExampleListsIntoTheTextBox) {
    struct Case {
        const char* what;
        std::vector<Step> options;
        const char* listing;
    } cases[] = {
        {"hexadecimal", {}, WorkedListingHex},
        {"decimal",
         {click("CheckBox2")},
         "Rem BMP Size Data X,Y & No of color & Added No.\n"
         "Data 8,2,4,0\n"
         "Rem Pallet Data\n"
         "Data 65535,32799,64512,32768,\n"
         "Rem BMP Data\n"
         "Data 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3"},
        // The options are read when the listing is made, not at the census.
        {"white transparent",
         {click("CheckBox1")},
         "Rem BMP Size Data X,Y & No of color & Added No.\n"
         "Data 8,2,4,0\n"
         "Rem Pallet Data\n"
         "Data 0000801FFC008000\n"
         "Rem BMP Data\n"
         "Data 00000101020203030000010102020303"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDialogs answers;
        TForm1 window(&answers);
        for (const Step& step : {load("sprite.bmp"), click("Button3"), click("Button7")})
            perform(window, answers, step);
        for (const Step& step : c.options) perform(window, answers, step);
        perform(window, answers, click("Button2"));
        EXPECT_EQ(utf8(window.RichEdit1->toPlainText()), c.listing);
        EXPECT_EQ(utf8(window.Label3->text()), "4");
        EXPECT_TRUE(answers.boxes.empty());
    }
}

// The first census enables CheckBox5, which later loads keep. The overflow then shows its box
// under the wait cursor and changes neither Label3 nor availability.
TEST_F(VelorinWindow, CensusOverflowShowsItsBoxUnderTheHourglassAndChangesNoState) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7")});
    // This load resets Label3, so the overflow must leave the uncounted caption.
    perform({load("many.bmp"), click("Button3")});
    bool hourglassWhileOpen = false;
    std::string enabledWhileOpen;
    dialogs.whileBoxOpen = [&] {
        hourglassWhileOpen = waitCursorShown();
        enabledWhileOpen = enabled();
    };
    perform({click("Button7")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Message, std::string(messages::CensusOverflow.text),
                        std::string(messages::CensusOverflow.caption)}));
    EXPECT_TRUE(hourglassWhileOpen);
    EXPECT_EQ(enabledWhileOpen, "Button1 Button3 Button5 Button6 Button7 Button8 CheckBox5");
    EXPECT_FALSE(hourglassLeft());
    EXPECT_EQ(utf8(form.Label3->text()), "未測定");  // not the 257 counted
    EXPECT_EQ(enabled(), "Button1 Button3 Button5 Button6 Button7 Button8 CheckBox5");
}

// Addends the check accepts are written into the size line just as typed. 252 passes because 4 +
// 252 = 256, 253 fails the range, and text that is not an integer fails with its own error box.
TEST_F(VelorinWindow, FailedChecksShowTheirBoxBeforeAnythingChanges) {
    struct Case {
        const char* addend;
        std::optional<ShownBox> shown;
        const char* sizeLine;  // for a listing that is made
    } cases[] = {
        {"252", std::nullopt, "Data 8,2,4,252"},  // 4 + 252 = 256
        {"253",
         ShownBox{ShownBox::Message, std::string(messages::AddendFailure.text),
                  std::string(messages::AddendFailure.caption)},
         nullptr},
        {" 7", std::nullopt, "Data 8,2,4, 7"},
        {"-1", std::nullopt, "Data 8,2,4,-1"},
        {"$FC", std::nullopt, "Data 8,2,4,$FC"},
        {"7 ", ShownBox{ShownBox::Error, "'7 ' は整数ではありません.", "Velorin"}, nullptr},
        {"", ShownBox{ShownBox::Error, "'' は整数ではありません.", "Velorin"}, nullptr},
        {"２", ShownBox{ShownBox::Error, "'２' は整数ではありません.", "Velorin"}, nullptr},
    };
    perform({load("sprite.bmp"), click("Button3"), click("Button7")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addend);
        dialogs.boxes.clear();
        form.RichEdit1->setPlainText("typed by hand");
        bool hourglassWhileOpen = false;
        dialogs.whileBoxOpen = [&] { hourglassWhileOpen = waitCursorShown(); };
        // Taken for each case, since a case that succeeded before it leaves AfterListing.
        const std::string before = enabled();
        perform({addend(c.addend), click("Button2")});
        EXPECT_FALSE(hourglassLeft());
        if (c.shown) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0], *c.shown);
            EXPECT_FALSE(hourglassWhileOpen);
            EXPECT_EQ(box(), "typed by hand");
            EXPECT_EQ(enabled(), before);
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
            EXPECT_EQ(line(1), c.sizeLine);
            EXPECT_EQ(enabled(), AfterListing);
        }
    }
    // The addend -1 numbers slot 1's pixels -1.
    perform({addend("-1"), click("Button2")});
    EXPECT_EQ(line(5).substr(0, 25), "Data FFFFFFFFFFFFFFFF0000");
}

// A width of 12 fails only while sprite data is ticked, and the box shows before anything changes.
TEST_F(VelorinWindow, SpriteOfWidth12ShowsTheSizeBoxAndTouchesNothing) {
    perform({load("wide12.bmp"), click("Button3"), click("Button7")});
    form.RichEdit1->setPlainText("typed by hand");
    bool hourglassWhileOpen = true;
    dialogs.whileBoxOpen = [&] { hourglassWhileOpen = waitCursorShown(); };
    perform({click("Button2")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Message, std::string(messages::SizeFailure.text),
                        std::string(messages::SizeFailure.caption)}));
    EXPECT_FALSE(hourglassWhileOpen);
    EXPECT_FALSE(hourglassLeft());
    EXPECT_EQ(box(), "typed by hand");
    EXPECT_EQ(enabled(), AfterCensus);

    // Without sprite data any width lists; the box is read when Button2 is clicked.
    perform({click("CheckBox3"), click("Button2")});
    // Still one box: without sprite data the size line lists width 12 and one colour.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(line(1), "Data 12,2,1,0");
}

// Ticking after the worked example's census makes its table the fixed one. The reversed picture
// still counts four colours, but it is numbered against that table.
TEST_F(VelorinWindow, FixedPaletteIsCarriedFromOnePictureToTheNext) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("CheckBox5")});
    perform({load("reversed.bmp"), click("Button3"), click("Button7")});
    EXPECT_EQ(utf8(form.Label3->text()), "4");

    // Numbered against the worked example's table, not its own.
    perform({click("Button2")});
    // The worked example's palette, with pixels 03 03 02 02 and so on, the reverse of the reversed
    // picture's own order.
    EXPECT_EQ(line(3), "Data FFFF801FFC008000");
    EXPECT_EQ(line(5), "Data 03030202010100000303020201010000");

    // Unticked, the listing uses the colour table, which still holds the
    // copy until the next census.
    perform({click("CheckBox5"), click("Button2")});
    EXPECT_EQ(line(3), "Data FFFF801FFC008000");
    // A new census replaces the fixed copy in the colour table, so the picture's own order
    // returns.
    perform({click("Button7"), click("Button2")});
    EXPECT_EQ(line(3), "Data 8000FC00801FFFFF");
    EXPECT_EQ(line(5), "Data 00000101020203030000010102020303");

    // Ticking again fixes this picture's table.
    perform({click("CheckBox5"), load("sprite.bmp"), click("Button3"), click("Button7"),
             click("Button2")});
    // The reversed picture's table is now the fixed one, so the worked example lists against it in
    // reverse.
    EXPECT_EQ(line(3), "Data 8000FC00801FFFFF");
    EXPECT_EQ(line(5), "Data 03030202010100000303020201010000");
    EXPECT_TRUE(dialogs.boxes.empty());
}

// A mended fault: the addend was checked against the picture's own count
// while the pixels were numbered against the larger fixed table, so a
// listing could hold "100" in a two-digit field.
TEST_F(VelorinWindow, TheAddendIsCheckedAgainstTheTableThePixelsAreNumberedAgainst) {
    // White at even places and black at odd ones, so each pair of pixel bytes gives white's number
    // and then black's.
    const std::vector<PixelColour> row{White, Black, White, Black, White, Black, White, Black};
    writeFile(dir.file("whiteblack.bmp"), encodeBmp24(bitmapFromRows({row, row})));
    const ShownBox addendBox{ShownBox::Message, std::string(messages::AddendFailure.text),
                             std::string(messages::AddendFailure.caption)};
    struct Case {
        const char* fixedFrom;  // its census is fixed; whiteblack.bmp's own count is 2
        const char* addend;
        const char* pixels;  // the pixel line, or none when the addend box shows
    } cases[] = {
        // Black is not among green.bmp's two colours: it takes the 0 slot after them.
        {"green.bmp", "253", "Data FDFFFDFFFDFFFDFFFDFFFDFFFDFFFDFF"},
        {"green.bmp", "254", nullptr},
        // Black is slot 4 of the worked example's table: 3 + 252 = 255.
        {"sprite.bmp", "252", "Data FCFFFCFFFCFFFCFFFCFFFCFFFCFFFCFF"},
        {"sprite.bmp", "253", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixedFrom) + " " + c.addend);
        // Unticks first, so that ticking after the next census takes that picture's table rather
        // than keeping the previous one.
        if (form.CheckBox5->isChecked()) perform({click("CheckBox5")});
        perform({load(c.fixedFrom), click("Button3"), click("Button7"), click("CheckBox5")});
        perform({load("whiteblack.bmp"), click("Button3"), click("Button7")});
        dialogs.boxes.clear();
        perform({addend(c.addend), click("Button2")});
        if (c.pixels) {
            EXPECT_TRUE(dialogs.boxes.empty());
            EXPECT_EQ(line(5), c.pixels);
            EXPECT_EQ(enabled(), AfterListing);
        } else {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0], addendBox);
            EXPECT_EQ(enabled(), AfterCensus);
        }
    }
    // Unticked after a fixed listing, the colour table still holds the fixed
    // copy, and the pixels are numbered against it until the next census.
    perform({addend("252"), click("Button2"), click("CheckBox5"), addend("253"), click("Button2")});
    // 252 lists against the sprite.bmp table. After unticking, 253 still fails because the colour
    // table still holds that copy, which gives the second box.
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1], addendBox);
}

// The fixed table comes from the worked example. green.bmp's green is in none of its slots, so the
// listing stops partway.
TEST_F(VelorinWindow, ColourOutsideTheFixedPaletteStopsTheListingWithWhatWasWrittenShown) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("CheckBox5")});
    perform({load("green.bmp"), click("Button3"), click("Button7")});
    bool hourglassWhileOpen = false;
    std::string enabledWhileOpen, boxWhileOpen;
    dialogs.whileBoxOpen = [&] {
        hourglassWhileOpen = waitCursorShown();
        enabledWhileOpen = enabled();
        boxWhileOpen = box();
    };
    perform({click("Button2")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Message, std::string(messages::NotInFixedTableFailure.text),
                        std::string(messages::NotInFixedTableFailure.caption)}));
    EXPECT_TRUE(hourglassWhileOpen);
    EXPECT_EQ(enabledWhileOpen, "CheckBox5");  // Listing begins
    // Two colours counted, written from the fixed table; green is in none of its slots.
    const char* const partial =
        "Rem BMP Size Data X,Y & No of color & Added No.\n"
        "Data 8,2,2,0\n"
        "Rem Pallet Data\n"
        "Data FFFF801F\n"
        "Rem BMP Data";
    // The lines written so far were already in the box while the message was open, and they stay
    // after it closes.
    EXPECT_EQ(boxWhileOpen, partial);
    EXPECT_EQ(box(), partial);
    EXPECT_FALSE(hourglassLeft());
    // Everything but Button4, so the partial text cannot be saved.
    EXPECT_EQ(enabled(), "Button1 Button2 Button3 Button5 Button6 Button7 Button8 CheckBox5");

    // Without the fixed palette the same picture lists, and can be saved.
    perform({click("CheckBox5"), click("Button7"), click("Button2")});
    // Its own census gives two palette words, the second different from the fixed table's.
    EXPECT_EQ(line(3), "Data FFFF83E0");
    EXPECT_EQ(enabled(), AfterListing);
}

TEST_F(VelorinWindow, ReducingAnIconStopsWithTheErrorBoxAndLoadingStaysPossible) {
    perform({load("icon.ico")});
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
    EXPECT_EQ(form.grab().toImage().pixelColor(4, 4), QColor(0, 0, 255));
    // The icon shows like a bitmap, but reducing it stops with an error box. Only Button1 stays
    // on, because the census was never enabled.
    perform({click("Button3")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::NotABitmap) + ".", "Velorin"}));
    EXPECT_FALSE(hourglassLeft());
    EXPECT_EQ(enabled(), "Button1");  // never a census of an icon

    // A bitmap loaded after the error goes through the usual steps.
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2")});
    EXPECT_EQ(box(), WorkedListingHex);
}

TEST_F(VelorinWindow, FullTextBoxStopsTheListingWithWhatFitShown) {
    perform({load("square16.bmp"), click("Button3"), click("Button7")});
    // The small capacity makes a line insert fail partway through the palette. The error stops the
    // command and leaves what fit in the box.
    form.RichEdit1->setCapacity(100);
    perform({click("Button2")});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::LineInsertError) + ".", "Velorin"}));
    EXPECT_EQ(box(),
              "Rem BMP Size Data X,Y & No of color & Added No.\n"
              "Data 16,16,1,0\n"
              "Rem Pallet Data\n"
              "Data 801F");
    EXPECT_FALSE(hourglassLeft());
    // Button1 comes from CommandStopped and CheckBox5 is kept from the census; the other buttons
    // stay off from ListingBegins.
    EXPECT_EQ(enabled(), "Button1 CheckBox5");
}

TEST_F(VelorinWindow, SavingWritesTheListingAndDisablesOnlyButton4) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
             save("listing")});
    // The name was given without an extension, and the file written is listing.rtf.
    expectTextParagraphs(readFile(dir.file("listing.rtf")), WorkedListingHex);
    // A successful save empties the box and turns off only Button4.
    EXPECT_EQ(box(), "");
    EXPECT_EQ(enabled(), AfterCensus);

    // The listing can be made again at once.
    perform({click("Button2")});
    EXPECT_EQ(box(), WorkedListingHex);
    EXPECT_EQ(enabled(), AfterListing);

    // A save that cannot create its file keeps the text and Button4.
    perform({save("no-such-folder/listing.rtf")});
    // A failed create shows an error naming the path, keeps the text and leaves Button4 on.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error,
                        "ﾌｧｲﾙ " + dir.file("no-such-folder/listing.rtf") + " を作成できません.",
                        "Velorin"}));
    EXPECT_EQ(box(), WorkedListingHex);
    EXPECT_EQ(enabled(), AfterListing);
}

// What the window saves reads back as the reduced picture, in both number forms.
TEST_F(VelorinWindow, SavedListingReadsBackAsThePicture) {
    // Lists in hex with addend -1 and saves, then unticks CheckBox2, lists again in decimal and
    // saves.
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), addend("-1"), click("Button2"),
             save("hex.rtf"), click("CheckBox2"), click("Button2"), save("decimal.rtf")});
    const WorkingPicture example = workedExample();
    for (const char* name : {"hex.rtf", "decimal.rtf"}) {
        const ListingPicture got = readListing(readFile(dir.file(name)));
        EXPECT_EQ(got.kind, ListingKind::Indexed) << name;
        ASSERT_EQ(got.picture.width(), 8) << name;
        ASSERT_EQ(got.picture.height(), 2) << name;
        // In spite of the addend, each pixel read back equals the original with the low three bits
        // of each byte cleared, as the 32768 reduction leaves it.
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(got.picture.pixelData()[i], example.pixelData()[i] & 0xF8F8F8u) << name;
    }
}

// The question before closing saves through Velorin's own save command.
TEST_F(VelorinWindow, ClosingWithAnUnsavedListingSavesItWhenAskedTo) {
    // Shown, so that close() goes through the window's close handling and its unsaved-listing
    // question. The queued answers pick Save and then a file name.
    form.show();
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2")});
    dialogs.closeAnswers = {window::UnsavedAnswer::Save};
    dialogs.saveAnswers = {dir.file("closing")};
    EXPECT_TRUE(form.close());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0], (ShownBox{ShownBox::UnsavedQuestion, "", "Velorin"}));
    expectTextParagraphs(readFile(dir.file("closing.rtf")), WorkedListingHex);
    EXPECT_EQ(enabled().find("Button4"), std::string::npos);
}

TEST_F(VelorinWindow, ListingMadeBeforeAReductionCanStillBeSaved) {
    perform({load("sprite.bmp"), click("Button3"), click("Button7"), click("Button2"),
             click("Button6")});
    // The reduction turns Button2 off until a new census, but keeps Button4 and the listing.
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_TRUE(form.Button4->isEnabled());
    EXPECT_EQ(box(), WorkedListingHex);
    perform({save("before-reduction.rtf")});
    expectTextParagraphs(readFile(dir.file("before-reduction.rtf")), WorkedListingHex);
}

TEST_F(VelorinWindow, SpriteOptionRuleGovernsTheTransparencyBoxes) {
    // CheckBox3 starts ticked, so this third click unticks it, which clears and disables both
    // transparency boxes.
    perform({click("CheckBox1"), click("CheckBox4"), click("CheckBox3")});
    EXPECT_FALSE(form.CheckBox1->isChecked() || form.CheckBox1->isEnabled());
    EXPECT_FALSE(form.CheckBox4->isChecked() || form.CheckBox4->isEnabled());
    perform({click("CheckBox3")});
    EXPECT_TRUE(form.CheckBox1->isEnabled() && form.CheckBox4->isEnabled());
    EXPECT_FALSE(form.CheckBox1->isChecked() || form.CheckBox4->isChecked());
}

}  // namespace
}  // namespace quintarel
