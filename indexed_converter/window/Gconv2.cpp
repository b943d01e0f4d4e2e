/*
 * Runs the program's main window: it builds the controls at set places, connects each button and
 * check box to a handler, and moves one shared state (Picture, Size and Tables) through loading,
 * colour reduction, the colour census, an optional fixed colour table, the listing and its save.
 * Each handler wraps its work in run, so a platform error puts the normal cursor back and reopens
 * loading. The handlers here change Enabled on the nine tabled controls only through apply, keyed
 * by the event a step reaches, and that keeps the order load, reduce, census, list, save. A
 * reduction enables the census, and only a successful census enables listing and the fixed-table
 * box. Tables outlives loads, so a fixed table carries over to later pictures.
 */
#include "Gconv2.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

#include "availability.h"
#include "indexed_listing.h"
#include "messages.h"
#include "shared_commands.h"
#include "wait_cursor.h"

using namespace quintarel;
using namespace quintarel::window;

// Starts null; nothing in this file assigns it.
TForm1* Form1 = nullptr;

// ReductionBegins and ListingBegins turn every button off (ReductionBegins keeps Button4), so no
// command can start while one runs. CensusSucceeds only turns Button2 and CheckBox5 on. CheckBox5
// is kept by every row except ProgramStart and CensusSucceeds, so once a census has enabled it, it
// stays enabled.
void TForm1::apply(Event event) {
    // Which commands are available after which event; the only changes of
    // Enabled the commands make (the option rule aside). Each row is applied
    // from left to right.
    using Row = AvailabilityRow<Event, 9>;
    using enum Switch;
    // clang-format off
    static constexpr std::array Availability{
        //                                   Button1 Button2 Button3 Button4 Button5 Button6 Button7 Button8 CheckBox5
        Row{Event::ProgramStart,             {On,    Off,    Off,    Off,    Off,    Off,    Off,    Off,    Off}},
        Row{Event::PictureLoaded,            {Keep,  Off,    On,     Off,    On,     On,     Off,    On,     Keep}},
        Row{Event::ReductionBegins,          {Off,   Off,    Off,    Keep,   Off,    Off,    Off,    Off,    Keep}},
        Row{Event::ReductionEnds,            {On,    Off,    On,     Keep,   On,     On,     On,     On,     Keep}},
        Row{Event::CensusSucceeds,           {Keep,  On,     Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   On}},
        Row{Event::ListingBegins,            {Off,   Off,    Off,    Off,    Off,    Off,    Off,    Off,    Keep}},
        Row{Event::ListingEnds,              {On,    On,     On,     On,     On,     On,     On,     On,     Keep}},
        // The partial listing stays in the box but is not to be saved as if
        // it were whole; everything else can go on (untick the fixed palette
        // and list again, or load another picture).
        Row{Event::ListingOutsideFixedTable, {On,    On,     On,     Off,    On,     On,     On,     On,     Keep}},
        // A command stopped by a platform error (an icon reduced, a full text
        // box) would otherwise leave nothing to click but the window's close box.
        Row{Event::CommandStopped,           {On,    Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   Keep}},
        Row{Event::TextSaved,                {Keep,  Keep,   Keep,   Off,    Keep,   Keep,   Keep,   Keep,   Keep}},
    };
    // clang-format on
    applyAvailability(
        Availability, event,
        {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8, CheckBox5});
}

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : Form(QStringLiteral("Quintarel Ver 1.5"), QRect(215, 111, 573, 389), dialogs, parent) {
    setObjectName(QStringLiteral("Form1"));
    Image1 = addPictureView("Image1", {0, 0, 320, 224});
    Label1 = addLabel("Label1", QStringLiteral("Width  :"), {328, 8, 38, 12});
    Label2 = addLabel("Label2", QStringLiteral("Height :"), {328, 24, 39, 12});
    Label3 = addLabel("Label3", QStringLiteral("未測定"), {504, 128, 36, 12});
    Label4 = addLabel("Label4", QStringLiteral("使用色数："), {448, 128, 54, 12});
    Label5 = addLabel("Label5", QStringLiteral("色番号加数"), {448, 152, 60, 12});
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Button1 = addButton("Button1", QStringLiteral("画像読込"), {328, 40, 113, 25}, true);
    Button2 = addButton("Button2", QStringLiteral("Text作成"), {448, 168, 113, 25}, false);
    Button4 = addButton("Button4", QStringLiteral("Text保存"), {448, 200, 113, 25}, false);
    RichEdit1 = addRichEdit("RichEdit1", {0, 232, 561, 129});
    CheckBox1 = addCheckBox("CheckBox1", QStringLiteral("白を透明色に"), {448, 56, 89, 17}, false);
    // CheckBox2 and CheckBox3 start ticked, so a first listing is hexadecimal sprite data unless
    // they are unticked.
    CheckBox2 = addCheckBox("CheckBox2", QStringLiteral("16進数データ"), {448, 8, 89, 17}, true);
    CheckBox3 =
        addCheckBox("CheckBox3", QStringLiteral("スプライトデータ "), {448, 32, 105, 17}, true);
    CheckBox4 = addCheckBox("CheckBox4", QStringLiteral("黒を透明色に"), {448, 80, 97, 17}, false);
    Button3 = addButton("Button3", QStringLiteral("32768色へ減色"), {328, 72, 113, 25}, false);
    Button5 = addButton("Button5", QStringLiteral("4096色へ減色"), {328, 104, 113, 25}, false);
    Button6 = addButton("Button6", QStringLiteral("512色へ減色"), {328, 136, 113, 25}, false);
    Button7 = addButton("Button7", QStringLiteral("256カラーチェック"), {328, 200, 113, 25}, false);
    Button8 = addButton("Button8", QStringLiteral("64色へ減色"), {328, 168, 113, 25}, false);
    Edit1 = addEdit("Edit1", QStringLiteral("0"), {520, 144, 33, 20});
    CheckBox5 =
        addCheckBox("CheckBox5", QStringLiteral("パレット固定"), {448, 104, 105, 17}, false);
    // Tab follows this list rather than creation order, which puts the reduction buttons after the
    // check boxes.
    setTabOrder({Button1, Button2, Button4, RichEdit1, CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                 Button3, Button5, Button6, Button7, Button8, Edit1, CheckBox5});
    // Applied before any signal is connected, so the window starts with only Button1 usable.
    apply(Event::ProgramStart);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    // Qt emits clicked for a user's click or click() but not for setChecked, so ticking these
    // boxes from code runs no handler.
    connect(CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox3Click);
    connect(CheckBox5, &QCheckBox::clicked, this, &TForm1::CheckBox5Click);
}

// If a platform error stops body, the normal cursor returns and CommandStopped turns Button1 on
// while keeping the rest. After an error during a reduction, for example, only Button1 stays
// usable, plus CheckBox5 if a census had enabled it.
void TForm1::run(const std::function<void()>& body) {
    command(body, [this] {
        setDefaultCursor();
        apply(Event::CommandStopped);
    });
}

void TForm1::Button1Click() { openChosenPicture(); }

void TForm1::openPictureFile(const std::string& fileName) {
    run([this, &fileName] {
        // The result becomes Size, which every later reduction, census and listing reads. The
        // callback applies PictureLoaded.
        Size = openPicture(fileName, Picture, {*Image1, *RichEdit1, *Label1, *Label2}, dialogs(),
                           [this] { apply(Event::PictureLoaded); });
        // Reached only when openPicture returns normally; if it throws, the previous count stays
        // shown.
        Label3->setCaption(QStringLiteral("未測定"));
    });
}

// While this is false, that is while a reduction or listing has turned Button1 off, a dropped file
// is refused.
bool TForm1::canOpenPicture() const { return Button1->isEnabled(); }

void TForm1::reduce(Reduction reduction) {
    run([this, reduction] {
        setWaitCursor();
        // Every button goes off except Button4, so nothing starts mid-reduction and a listing
        // already made can still be saved afterwards.
        apply(Event::ReductionBegins);
        // Changes the pixels Image1 shows, which is why refresh follows. Label3's count is not
        // touched.
        reduceColours(Picture, Size, reduction);
        Image1->refresh();
        // Enables the census but keeps Button2 off, so a listing after a reduction waits for a new
        // census.
        apply(Event::ReductionEnds);
        setDefaultCursor();
    });
}

void TForm1::Button3Click() { reduce(Reduction::To32768); }
void TForm1::Button5Click() { reduce(Reduction::To4096); }
void TForm1::Button6Click() { reduce(Reduction::To512); }
void TForm1::Button8Click() { reduce(Reduction::To64); }

void TForm1::Button7Click() {
    run([this] {
        setWaitCursor();
        // On overflow the message shows under the wait cursor and the lambda returns without
        // apply. Availability stays as after the reduction, and Label3 keeps its earlier text.
        if (takeCensus(Picture, Size, Tables).outcome == CensusOutcome::Overflow) {
            messageBox(messages::CensusOverflow.text, messages::CensusOverflow.caption);
            setDefaultCursor();
            return;
        }
        // Button2Click reads this label back as countText, so the listing uses the count of the
        // last successful census.
        Label3->setCaption(QString::number(Tables.ColourCount));
        apply(Event::CensusSucceeds);
        setDefaultCursor();
    });
}

void TForm1::CheckBox5Click() {
    run([this] {
        // Only ticking calls fixColourTable. Unticking leaves Tables alone, so the fixed copy
        // stays in the colour table until the next census.
        if (CheckBox5->isChecked()) fixColourTable(Tables);
    });
}

// The inputs are read and checked before the wait cursor, apply or emptying the box, so a failed
// check shows its message over an unchanged window, hand-typed text included.
void TForm1::Button2Click() {
    run([this] {
        // What the boxes, the addend field and the count label hold now.
        const std::string addendText = Edit1->text().toStdString();
        const std::string countText = Label3->text().toStdString();
        const IndexedListingInput input{
            listingOptions(*CheckBox2, *CheckBox3, *CheckBox1, *CheckBox4), addendText, countText,
            CheckBox5->isChecked()};
        const IndexedCheckResult check = checkIndexedListing(Picture, Size, input, Tables);
        if (check.outcome != IndexedCheck::Ok) {
            const messages::BoxText box = failureBox(check.outcome);
            messageBox(box.text, box.caption);
            return;
        }
        setWaitCursor();
        apply(Event::ListingBegins);
        RichEdit1->makeEmpty();
        const IndexedListingResult result =
            writeIndexedListing(Picture, Size, input, check, Tables, RichEdit1->lineSink());
        // A colour outside the fixed table stops the writing with the lines written so far left in
        // the box. The message shows under the wait cursor, then ListingOutsideFixedTable reopens
        // everything except Button4, so the partial text cannot be saved.
        if (result.outcome == IndexedOutcome::NotInFixedTable) {
            const messages::BoxText box = failureBox(result.outcome);
            messageBox(box.text, box.caption);
            setDefaultCursor();
            apply(Event::ListingOutsideFixedTable);
            return;
        }
        apply(Event::ListingEnds);
        // The box takes the listing while the hourglass still shows.
        RichEdit1->showLines();
        setDefaultCursor();
    });
}

void TForm1::Button4Click() { saveBeforeClose(); }

// saved stays false if the save was cancelled or an error stopped run; the question before closing
// depends on this result. TextSaved turns off only Button4, so the listing can be made again at
// once.
bool TForm1::saveBeforeClose() {
    bool saved = false;
    run([this, &saved] {
        saved = saveText(dialogs(), *RichEdit1);
        if (saved) apply(Event::TextSaved);
    });
    return saved;
}

// With CheckBox3 unticked the rule leaves CheckBox1 and CheckBox4 unticked and disabled; ticked
// again, they are enabled but stay unticked.
void TForm1::CheckBox3Click() {
    run([this] { applyOptionRule(*CheckBox3, *CheckBox1, *CheckBox4); });
}
