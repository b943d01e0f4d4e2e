// Calbrey's window driven as a user drives it: clicks on its buttons and
// check boxes, with the dialogs answered by a stand-in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <string>
#include <vector>

#include "Gconv.h"
#include "bmp_writer.h"
#include "component_table.h"
#include "drop_events.h"
#include "fake_dialogs.h"
#include "file_size_limit.h"
#include "fixtures.h"
#include "listing_reader.h"
#include "messages.h"
#include "opening_ways.h"
#include "rtf_paragraphs.h"
#include "test_application.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using namespace quintarel::window::testing;

// Turns Qt text into UTF-8, so that captions in Japanese compare against plain string literals.
std::string utf8(const QString& text) { return text.toStdString(); }

// The worked example: white, white, red, red, blue, blue, black, black.
WorkingPicture workedExample() {
    // Its hexadecimal sprite listing is FFFF twice, 801F twice, FC00 twice and 8000 twice.
    return bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});
}

// Which of the three commands can be clicked.
struct Enabled {
    bool Button1, Button2, Button4;
    bool operator==(const Enabled&) const = default;
};

// Lets gtest print an Enabled in failure messages as readable on/off words.
void PrintTo(const Enabled& e, std::ostream* os) {
    *os << "Button1 " << (e.Button1 ? "on" : "off") << ", Button2 " << (e.Button2 ? "on" : "off")
        << ", Button4 " << (e.Button4 ? "on" : "off");
}

class CalbreyWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testApplication(); }

    // Pictures for the cases: wide12 is 12 wide and fails the sprite size check, large is bigger
    // than the 320 x 224 view, and icon.ico is a picture that is not a bitmap.
    void SetUp() override {
        writeFile(dir.file("sprite.bmp"), encodeBmp24(workedExample()));
        writeFile(dir.file("wide12.bmp"), encodeBmp24(filledBitmap(12, 2, White)));
        writeFile(dir.file("square16.bmp"), encodeBmp24(filledBitmap(16, 16, Red)));
        writeFile(dir.file("large.bmp"), encodeBmp24(filledBitmap(400, 300, Green)));
        writeFile(dir.file("icon.ico"), iconFile(16, Blue));
    }

    // Picks `name` in the open dialog (nothing: cancels it) and clicks Button1.
    void load(std::optional<std::string> name) {
        // The open dialog takes its answers in order; a nullopt answer acts as a cancel.
        dialogs.openAnswers.push_back(name ? std::optional(dir.file(*name)) : std::nullopt);
        form.Button1->click();
    }
    void list() { form.Button2->click(); }
    void save(const std::optional<std::string>& chosen) {
        dialogs.saveAnswers.push_back(chosen);
        form.Button4->click();
    }
    std::string box() const { return utf8(form.RichEdit1->toPlainText()); }

    Enabled enabled() const {
        return {form.Button1->isEnabled(), form.Button2->isEnabled(), form.Button4->isEnabled()};
    }

    TempDir dir;
    FakeDialogs dialogs;
    // Declared after dialogs, so the form is destroyed before the dialogs it points to.
    TForm1 form{&dialogs};
};

TEST_F(CalbreyWindow, ComponentsAreNamedPlacedCaptionedAndSetUp) {
    // The columns are name, class, geometry, caption or first text, enabled and checked; RichEdit1
    // starts out holding its own name.
    const window::testing::ComponentRow table[] = {
        {"Image1", "quintarel::window::PictureView", {0, 0, 320, 224}, "", true, false},
        {"Label1", "quintarel::window::Label", {328, 8, 38, 12}, "Width  :", true, false},
        {"Label2", "quintarel::window::Label", {328, 24, 39, 12}, "Height :", true, false},
        {"Button1", "QPushButton", {328, 136, 121, 25}, "画像読込", true, false},
        {"Button2", "QPushButton", {328, 168, 121, 25}, "Text作成", false, false},
        {"Button4", "QPushButton", {328, 200, 121, 25}, "Text保存", false, false},
        {"RichEdit1", "quintarel::window::RichEdit", {0, 232, 449, 129}, "RichEdit1", true, false},
        {"CheckBox1", "QCheckBox", {328, 88, 89, 17}, "白を透明色に", true, false},
        {"CheckBox2", "QCheckBox", {328, 40, 89, 17}, "16進数データ", true, true},
        {"CheckBox3", "QCheckBox", {328, 64, 105, 17}, "スプライトデータ ", true, true},
        {"CheckBox4", "QCheckBox", {328, 112, 113, 17}, "黒を透明色に", true, false},
    };
    window::testing::expectComponents(form, table);
    EXPECT_FALSE(form.RichEdit1->isReadOnly());
    EXPECT_EQ(form.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(CalbreyWindow, WindowHasItsCaptionPlaceSizeFontAndColour) {
    EXPECT_EQ(utf8(form.objectName()), "Form1");
    EXPECT_STREQ(form.metaObject()->className(), "TForm1");
    EXPECT_EQ(utf8(form.windowTitle()), "Quintarel Ver 1.2");
    EXPECT_EQ(form.pos(), QPoint(251, 111));
    EXPECT_EQ(form.size(), QSize(450, 362));  // 458 x 389 outside
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(QFontInfo(form.Button1->font()).pixelSize(), 12);
    EXPECT_EQ(utf8(form.Button1->font().families().first()), "ＭＳ Ｐゴシック");
}

TEST_F(CalbreyWindow, TabGoesThroughTheControlsInTheirOrder) {
    EXPECT_EQ(window::testing::tabOrder(form, form.Button1),
              (std::vector<std::string>{"Button1", "Button2", "Button4", "RichEdit1", "CheckBox1",
                                        "CheckBox2", "CheckBox3", "CheckBox4"}));
}

TEST_F(CalbreyWindow, EachEventLeavesExactlyTheRightCommandsAvailable) {
    enum Step { LoadSprite, LoadWide12, LoadIcon, CancelLoad, List, Save, CancelSave };
    struct Walk {
        const char* what;
        std::vector<Step> steps;
        Enabled after;
    } walks[] = {
        {"program start", {}, {true, false, false}},
        {"cancelled load", {CancelLoad}, {true, false, false}},
        {"picture loaded", {LoadSprite}, {true, true, false}},
        {"listing ends", {LoadSprite, List}, {true, false, true}},
        {"text saved", {LoadSprite, List, Save}, {true, false, false}},
        {"save cancelled", {LoadSprite, List, CancelSave}, {true, false, true}},
        {"loaded again after a listing", {LoadSprite, List, LoadSprite}, {true, true, false}},
        {"saved, then loaded", {LoadSprite, List, Save, LoadSprite}, {true, true, false}},
        {"size failure", {LoadWide12, List}, {true, true, false}},
        {"listing of an icon stopped", {LoadIcon, List}, {true, false, false}},
    };
    // Each walk starts with a fresh window, so buttons changed by earlier walks cannot carry over.
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        FakeDialogs caseDialogs;
        TForm1 caseForm(&caseDialogs);
        for (Step step : walk.steps) {
            switch (step) {
                case LoadSprite:
                    caseDialogs.openAnswers.push_back(dir.file("sprite.bmp"));
                    break;
                case LoadWide12:
                    caseDialogs.openAnswers.push_back(dir.file("wide12.bmp"));
                    break;
                case LoadIcon:
                    caseDialogs.openAnswers.push_back(dir.file("icon.ico"));
                    break;
                case CancelLoad:
                    caseDialogs.openAnswers.push_back(std::nullopt);
                    break;
                case Save:
                    caseDialogs.saveAnswers.push_back(dir.file("walk.rtf"));
                    break;
                case CancelSave:
                    caseDialogs.saveAnswers.push_back(std::nullopt);
                    break;
                case List:
                    break;
            }
            // List clicks Button2, the two save steps click Button4, and every load step clicks
            // Button1.
            QPushButton* button = step == List                         ? caseForm.Button2
                                  : step == Save || step == CancelSave ? caseForm.Button4
                                                                       : caseForm.Button1;
            // A user cannot click a disabled button, so the walk stops at such a step.
            ASSERT_TRUE(button->isEnabled()) << "step " << step;
            button->click();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // Calbrey never changes the cursor
        }
        // A size failure leaves Button2 on so the user can try again, while a stopped icon listing
        // leaves only Button1 on.
        EXPECT_EQ((Enabled{caseForm.Button1->isEnabled(), caseForm.Button2->isEnabled(),
                           caseForm.Button4->isEnabled()}),
                  walk.after);
    }
}

TEST_F(CalbreyWindow, LoadShowsThePictureAndItsSizeAndEmptiesTheBox) {
    load("square16.bmp");
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
    EXPECT_EQ(utf8(form.Label2->text()), "Height : 16");
    EXPECT_GE(form.Label1->width(), form.Label1->fontMetrics().horizontalAdvance("Width  : 16"));
    EXPECT_EQ(box(), "");
    // The view takes the picture's natural size, not the 320 x 224 it was placed at.
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 16, 16));
    EXPECT_EQ(form.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

    // A picture larger than the view keeps its full size and lies beneath the other controls.
    load("large.bmp");
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 400");
    EXPECT_EQ(utf8(form.Label2->text()), "Height : 300");
    EXPECT_EQ(form.Image1->size(), QSize(400, 300));
    // Button1 is still what lies at this point, so the controls stay above a large picture.
    EXPECT_EQ(form.childAt(330, 140), form.Button1);
    EXPECT_EQ(form.grab().toImage().pixelColor(200, 100), QColor(0, 255, 0));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalbreyWindow, CancelledLoadChangesNothingNotEvenTheTextBox) {
    load("square16.bmp");
    form.RichEdit1->setPlainText("typed by hand");
    // A cancelled dialog loads nothing, so even the hand-typed text and the width label stay.
    load(std::nullopt);
    EXPECT_EQ(box(), "typed by hand");
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
    EXPECT_EQ(enabled(), (Enabled{true, true, false}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalbreyWindow, FailedLoadShowsTheErrorAndKeepsTheEarlierPicture) {
    writeFile(dir.file("broken.bmp"), std::string_view("BM"));
    // A listing is made first, so the test can check that a failed load keeps it and keeps
    // Button4.
    load("square16.bmp");
    list();
    struct Case {
        std::string name, message;
    } cases[] = {
        {"picture.gif", "拡張子 .gif の画像形式は処理できません."},
        {"missing.bmp", "ﾌｧｲﾙ " + dir.file("missing.bmp") + " は開けません."},
    };
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        load(c.name);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.boxes[0], (ShownBox{ShownBox::Error, c.message, "Calbrey"}));
        EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
        // This is the state after a listing, with Button2 off and Button4 on: a failed load does
        // not apply PictureLoaded.
        EXPECT_EQ(enabled(), (Enabled{true, false, true})) << c.name;
        EXPECT_EQ(box().substr(0, 16), "Data 16,16\nData ");
    }
    dialogs.boxes.clear();
    load("broken.bmp");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, ShownBox::Error);
    // Only the shape of the decoder's message is checked: one error box whose text ends with a
    // full stop.
    EXPECT_EQ(dialogs.boxes[0].text.back(), '.');
    EXPECT_EQ(form.Image1->size(), QSize(16, 16));
}

// What a user sees of the window after opening a picture.
struct Seen {
    std::string width, height, box;
    Enabled enabled;
    QSize picture;
    std::vector<ShownBox> boxes;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.width << " / " << s.height << " / box \"" << s.box << "\" / ";
    PrintTo(s.enabled, os);
    for (const ShownBox& b : s.boxes) *os << " / box " << b.caption << ": " << b.text;
}

TEST_F(CalbreyWindow, APictureDroppedOrNamedAtStartOpensAsOneChosenInTheDialog) {
    // The file holds only the first bytes of a PNG; the window refuses it by its extension.
    writeFile(dir.file("picture.png"), std::string_view("\x89PNG"));
    for (const char* file : {"square16.bmp", "picture.png", "missing.bmp", "icon.ico"}) {
        std::vector<Seen> seen;
        for (OpeningWay way : OpeningWays) {
            FakeDialogs answers;
            TForm1 window(&answers);
            answers.openAnswers.push_back(dir.file("sprite.bmp"));
            window.Button1->click();
            window.Button2->click();  // a listing, for a load to empty
            answers.boxes.clear();
            // Opens the same file by start argument, by dialog or by drop, each time on a window
            // in the same state.
            openBy(way, window, *window.Button1, answers, dir.file(file));
            seen.push_back({utf8(window.Label1->text()),
                            utf8(window.Label2->text()),
                            utf8(window.RichEdit1->toPlainText()),
                            {window.Button1->isEnabled(), window.Button2->isEnabled(),
                             window.Button4->isEnabled()},
                            window.Image1->size(),
                            answers.boxes});
        }
        // Every way must leave the labels, text, buttons, view size and message boxes exactly as
        // the dialog does.
        EXPECT_EQ(seen[ByStartArgument], seen[ByDialog]) << file;
        EXPECT_EQ(seen[ByDrop], seen[ByDialog]) << file;
        if (std::string_view(file) == "picture.png") {
            EXPECT_EQ(
                seen[ByDialog].boxes,
                (std::vector<ShownBox>{
                    {ShownBox::Error, "拡張子 .png の画像形式は処理できません.", "Calbrey"}}));
        }
        if (std::string_view(file) == "square16.bmp") {
            // The box is empty after a load, so the width label alone makes up the sum.
            EXPECT_EQ(seen[ByDialog].width + seen[ByDialog].box, "Width  : 16");
        }
    }
}

TEST_F(CalbreyWindow, DropIsRefusedUnlessItIsOneLocalFileWhileButton1IsEnabled) {
    using window::testing::dropUrls;
    const QUrl sprite = QUrl::fromLocalFile(QString::fromStdString(dir.file("sprite.bmp")));
    const QUrl square = QUrl::fromLocalFile(QString::fromStdString(dir.file("square16.bmp")));
    struct Case {
        const char* what;
        QList<QUrl> urls;
    } refused[] = {
        {"two files", {sprite, square}},
        {"a web address", {QUrl("https://example.org/sprite.bmp")}},
        {"no file", {}},
    };
    for (const Case& c : refused) {
        // Each refused drop is tried over the window and over the text box's viewport, where a
        // text edit would otherwise accept dropped text.
        EXPECT_FALSE(dropUrls(form, c.urls).entered) << c.what;
        EXPECT_FALSE(dropUrls(*form.RichEdit1->viewport(), c.urls).entered) << c.what;
    }
    form.Button1->setEnabled(false);  // as while a listing runs
    // A drop is refused while Button1 is off, whatever the drop holds.
    EXPECT_FALSE(dropUrls(form, {sprite}).entered);
    EXPECT_EQ(utf8(form.Label1->text()), "Width  :");
    // The box still holds its first text, its own name.
    EXPECT_EQ(box(), "RichEdit1");

    // Over the text box, a file is for the window, not text to insert.
    form.Button1->setEnabled(true);
    // Dropped on the viewport, the file is opened as a picture and the box is emptied.
    EXPECT_TRUE(dropUrls(*form.RichEdit1->viewport(), {sprite}).dropped);
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 8");
    EXPECT_EQ(box(), "");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalbreyWindow, ReturnAndEnterClickTheFocusedButtonAndTabLeavesTheTextBox) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enterKeys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : enterKeys) {
        dialogs.openAnswers.push_back(dir.file("square16.bmp"));
        form.Button1->setFocus();
        QTest::keyClick(form.Button1, k.key, k.modifiers);
        // The dialog used up its answer, so the key did click Button1.
        EXPECT_TRUE(dialogs.openAnswers.empty()) << "the dialog was not asked";
        EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
        // Resets the label so that the next key's load can be seen.
        form.Label1->setCaption("Width  :");
    }
    // Enter ticks no check box.
    form.CheckBox2->setFocus();
    QTest::keyClick(form.CheckBox2, Qt::Key_Return);
    QTest::keyClick(form.CheckBox2, Qt::Key_Enter, Qt::KeypadModifier);
    // CheckBox2 starts ticked, so a click by either key would have unticked it.
    EXPECT_TRUE(form.CheckBox2->isChecked());

    // Tab moves on from the listing and adds nothing to it; Shift+Tab goes back.
    form.Button2->click();
    const std::string listing = box();
    form.RichEdit1->setFocus();
    QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
    // The tab order runs Button4, RichEdit1, CheckBox1, so Tab and Shift+Tab move from the box to
    // its neighbours.
    EXPECT_EQ(QApplication::focusWidget(), form.CheckBox1);
    form.RichEdit1->setFocus();
    QTest::keyClick(form.RichEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.Button4);
    EXPECT_EQ(box(), listing);
    EXPECT_EQ(box().find('\t'), std::string::npos);
    form.hide();
}

TEST_F(CalbreyWindow, ListingOfTheWorkedExampleUnderEachOption) {
    struct Case {
        const char* what;
        // Pointers to the check boxes to click, starting from the defaults of hexadecimal and
        // sprite ticked.
        std::vector<QCheckBox * TForm1::*> clicks;
        const char* listing;
    } cases[] = {
        {"sprite, hexadecimal", {}, "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000"},
        {"white transparent",
         {&TForm1::CheckBox1},
         "Data 8,1\nData 00000000801F801FFC00FC0080008000"},
        {"black transparent",
         {&TForm1::CheckBox4},
         "Data 8,1\nData FFFFFFFF801F801FFC00FC0000000000"},
        {"decimal",
         {&TForm1::CheckBox2},
         "Data 8,1\nData 65535,65535,32799,32799,64512,64512,32768,32768"},
        {"not sprite", {&TForm1::CheckBox3}, "Data 8,1\nData 7FFF7FFF001F001F7C007C0000000000"},
    };
    for (const Case& c : cases) {
        FakeDialogs caseDialogs;
        TForm1 caseForm(&caseDialogs);
        caseDialogs.openAnswers.push_back(dir.file("sprite.bmp"));
        caseForm.Button1->click();
        // click() emits clicked, so clicking CheckBox3 also runs the option rule. Without sprite
        // the 8000 bit goes: red 801F becomes 001F and black 8000 becomes 0000.
        for (auto box : c.clicks) (caseForm.*box)->click();
        caseForm.Button2->click();
        EXPECT_EQ(utf8(caseForm.RichEdit1->toPlainText()), c.listing) << c.what;
        EXPECT_TRUE(caseDialogs.boxes.empty()) << c.what;
    }
}

TEST_F(CalbreyWindow, SizeFailureShowsItsBoxAndTouchesNothing) {
    load("wide12.bmp");
    form.RichEdit1->setPlainText("typed by hand");
    list();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Message, std::string(messages::SizeFailure.text),
                        std::string(messages::SizeFailure.caption)}));
    // The size check comes before the box is emptied, so the typed text stays.
    EXPECT_EQ(box(), "typed by hand");
    EXPECT_EQ(enabled(), (Enabled{true, true, false}));

    // Without sprite data any width lists.
    form.CheckBox3->click();
    list();
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(box().substr(0, 14), "Data 12,2\nData");
}

TEST_F(CalbreyWindow, SpriteOptionRuleUnticksAndDisablesTransparencyAndDoesNotRestoreIt) {
    form.CheckBox1->click();
    form.CheckBox4->click();
    ASSERT_TRUE(form.CheckBox1->isChecked() && form.CheckBox4->isChecked());

    form.CheckBox3->click();  // unticked
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox1->isEnabled());
    EXPECT_FALSE(form.CheckBox4->isChecked());
    EXPECT_FALSE(form.CheckBox4->isEnabled());

    form.CheckBox3->click();  // ticked again
    EXPECT_TRUE(form.CheckBox1->isEnabled());
    EXPECT_TRUE(form.CheckBox4->isEnabled());
    // Ticking sprite again enables both boxes but leaves them unticked.
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());

    // Only a click runs the rule; CheckBox2 has nothing to do with it.
    form.CheckBox2->click();
    EXPECT_TRUE(form.CheckBox1->isEnabled());
}

TEST_F(CalbreyWindow, SaveWritesTheBoxAsRtfUnderTheNameWithItsExtensionThenEmptiesTheBox) {
    struct Case {
        // Only a lower-case .rtf ending counts, so out.RTF and out.rtf.txt each gain one.
        std::string chosen, written;
    } cases[] = {
        {"out.rtf", "out.rtf"},
        {"out", "out.rtf"},
        {"out.RTF", "out.RTF.rtf"},
        {"out.rtf.txt", "out.rtf.txt.rtf"},
        {"スプライト.rtf", "スプライト.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        load("sprite.bmp");
        list();
        save(dir.file(c.chosen));
        expectParagraphs(readFile(dir.file(c.written)),
                         {"Data 8,1", "Data FFFFFFFF801F801FFC00FC0080008000"});
        // A completed save empties the box and turns Button4 off, while Button2 is still off from
        // the listing.
        EXPECT_EQ(box(), "");
        EXPECT_EQ(enabled(), (Enabled{true, false, false}));
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CalbreyWindow, SaveWritesWhatTheBoxHoldsAfterEditing) {
    load("sprite.bmp");
    list();
    form.RichEdit1->setPlainText("Rem スプライト\nData 8,1\n{braces}");
    // The box is saved as it stands, not the listing made from the picture.
    save(dir.file("edited.rtf"));
    // Japanese as \uN, braces escaped.
    expectParagraphs(
        readFile(dir.file("edited.rtf")),
        {"Rem \\u12473?\\u12503?\\u12521?\\u12452?\\u12488?", "Data 8,1", "\\{braces\\}"});
}

// What the window saves, as listed or edited in the box, reads back as a picture.
TEST_F(CalbreyWindow, SavedListingReadsBackAsThePicture) {
    const WorkingPicture noise = noiseBitmap(16, 3);
    writeFile(dir.file("noise.bmp"), encodeBmp24(noise));
    load("noise.bmp");
    list();
    save(dir.file("noise.rtf"));
    const ListingPicture got = readListing(readFile(dir.file("noise.rtf")));
    ASSERT_EQ(got.picture.width(), 16);
    ASSERT_EQ(got.picture.height(), 3);
    // 16 x 3 makes 48 pixels. Each channel comes back with only its top five bits, hence the
    // 0xF8F8F8 mask.
    for (std::size_t i = 0; i < 48; ++i)
        EXPECT_EQ(got.picture.pixelData()[i], noise.pixelData()[i] & 0xF8F8F8u) << i;

    load("sprite.bmp");
    list();
    const std::string listing = box();
    ASSERT_EQ(listing.rfind("Data 8,1\nData FFFF", 0), 0u);
    // The first 18 characters, "Data 8,1\n" and "Data FFFF", are replaced, so only the first word
    // changes, to FC00.
    form.RichEdit1->setPlainText(
        QString::fromStdString("Data 8,1\nData FC00" + listing.substr(18)));
    save(dir.file("edited.rtf"));
    const ListingPicture edited = readListing(readFile(dir.file("edited.rtf")));
    // FC00 reads back as the blue 0x0000F8, and the unchanged FFFF next to it as 0xF8F8F8.
    EXPECT_EQ(edited.picture.readPixel(0, 0), rgb(0x0000F8));
    EXPECT_EQ(edited.picture.readPixel(1, 0), rgb(0xF8F8F8));
}

TEST_F(CalbreyWindow, SaveThatCannotCreateItsFileKeepsTheTextAndButton4) {
    load("sprite.bmp");
    list();
    const std::string listing = box();
    // The folder does not exist. The error names the file with .rtf appended, as it would have
    // been written.
    save(dir.file("no-such-folder/out"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0],
        (ShownBox{ShownBox::Error,
                  "ﾌｧｲﾙ " + dir.file("no-such-folder/out.rtf") + " を作成できません.", "Calbrey"}));
    EXPECT_EQ(box(), listing);
    // The text and Button4 are kept, so the user can save again.
    EXPECT_EQ(enabled(), (Enabled{true, false, true}));

    // Saving again somewhere that works.
    save(dir.file("out"));
    EXPECT_EQ(box(), "");
    EXPECT_FALSE(form.Button4->isEnabled());
}

// Closing asks only while the box holds a listing made or text typed since it
// was last emptied; the answer decides whether the window closes.
TEST_F(CalbreyWindow, ClosingAsksFirstOnlyWhileTheBoxHoldsUnsavedText) {
    using window::UnsavedAnswer;
    // An unsaved question is recorded with an empty text.
    const ShownBox question{ShownBox::UnsavedQuestion, "", "Calbrey"};
    form.show();
    EXPECT_TRUE(form.close());  // the box's first text is its own name
    form.show();
    load("sprite.bmp");
    list();
    const std::string listing = box();

    dialogs.closeAnswers = {UnsavedAnswer::Cancel};
    EXPECT_FALSE(form.close());
    dialogs.closeAnswers = {UnsavedAnswer::Save};  // and the save dialog cancelled
    EXPECT_FALSE(form.close());
    // Each refusal asked once and kept the window open with the listing.
    EXPECT_EQ(dialogs.boxes, (std::vector<ShownBox>{question, question}));
    EXPECT_EQ(box(), listing);
    EXPECT_TRUE(form.isVisible());

    dialogs.closeAnswers = {UnsavedAnswer::Save};
    dialogs.saveAnswers = {dir.file("closing.rtf")};
    // Save with a chosen name writes the file and lets the window close.
    EXPECT_TRUE(form.close());
    EXPECT_NE(readFile(dir.file("closing.rtf")).find("Data 8,1"), std::string::npos);
    form.show();
    EXPECT_TRUE(form.close());  // saved: nothing asked
    EXPECT_EQ(dialogs.boxes.size(), 3u);

    // A listing that a load emptied away, then text typed into the empty box.
    form.show();
    list();
    load("sprite.bmp");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.boxes.size(), 3u);
    form.show();
    // Typing into the box counts as unsaved text, so closing asks again.
    QTest::keyClicks(form.RichEdit1, "Rem note");
    dialogs.closeAnswers = {UnsavedAnswer::Discard};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.boxes.size(), 4u);
}

TEST_F(CalbreyWindow, SaveThatFailsWhileWritingLeavesTheExistingFileAsItWas) {
    writeFile(dir.file("big.bmp"), encodeBmp24(noiseBitmap(64, 64)));
    writeFile(dir.file("kept.rtf"), std::string_view("the listing saved yesterday"));
    load("big.bmp");
    list();
    const std::string listing = box();
    // A 64 x 64 listing runs far past the 1000-byte limit.
    ASSERT_GT(listing.size(), 10000u);

    // A file-size limit makes the write fail part-way, as a full disk would.
    {
        // The limit holds only within this block, around the save.
        const FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        save(dir.file("kept.rtf"));
    }

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, "ｽﾄﾘｰﾑへの書き込みに失敗しました.", "Calbrey"}));
    // The existing file keeps its content although the write failed.
    EXPECT_EQ(readFile(dir.file("kept.rtf")), "the listing saved yesterday");
    EXPECT_EQ(box(), listing);
    EXPECT_TRUE(form.Button4->isEnabled());
}

TEST_F(CalbreyWindow, ListingAnIconStopsAfterTheSizeLineAndLoadingStaysPossible) {
    load("icon.ico");
    EXPECT_EQ(utf8(form.Label1->text()), "Width  : 16");
    EXPECT_EQ(form.Image1->size(), QSize(16, 16));
    // The icon is decoded and shown; only the listing refuses it.
    EXPECT_EQ(form.grab().toImage().pixelColor(4, 4), QColor(0, 0, 255));
    ASSERT_TRUE(form.Button2->isEnabled());

    list();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::NotABitmap) + ".", "Calbrey"}));
    // The size line is already in the box when the first pixel read fails.
    EXPECT_EQ(box(), "Data 16,16");
    EXPECT_EQ(enabled(), (Enabled{true, false, false}));  // Button1 enabled again

    load("sprite.bmp");
    list();
    // A bitmap loaded after the stop lists as usual.
    EXPECT_EQ(box(), "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000");
}

TEST_F(CalbreyWindow, FullTextBoxStopsTheListingWithWhatFitShown) {
    load("square16.bmp");
    form.RichEdit1->setCapacity(100);
    std::string behindBox;
    // Records the box while the error box is open, showing that the lines written before the error
    // are visible along with it.
    dialogs.whileBoxOpen = [&] { behindBox = box(); };
    list();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::LineInsertError) + ".", "Calbrey"}));
    // The size line and one line of 16 words fit into 100 characters, the next does not.
    std::string redRow;
    // Red gives 801F in hexadecimal sprite mode, 16 words to a row line.
    for (int i = 0; i < 16; ++i) redRow += "801F";
    EXPECT_EQ(behindBox, "Data 16,16\nData " + redRow);
    EXPECT_EQ(box(), behindBox);
    EXPECT_EQ(enabled(), (Enabled{true, false, false}));
}

}  // namespace
}  // namespace quintarel
