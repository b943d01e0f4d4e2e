/*
 * The Calbrey window. The constructor places the picture view, labels, three command buttons, text
 * box and four option boxes, sets the starting availability and connects the click handlers. Each
 * handler runs its work inside command(). Loading stores the picture and its taken size in Picture
 * and Size, and the listing handler later reads them together with the four options. apply() maps
 * each event to the three buttons' states; Keep leaves a button as the earlier events set it, so
 * after ListingBegins and then ListingEnds, for example, Button2 stays off.
 */
#include "Gconv.h"

#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <string>

#include "availability.h"
#include "direct_listing.h"
#include "messages.h"
#include "shared_commands.h"

using namespace quintarel;
using namespace quintarel::window;

TForm1* Form1 = nullptr;

void TForm1::apply(Event event) {
    // Which commands are available after which event; the only changes of
    // Enabled the commands make.
    using Row = AvailabilityRow<Event, 3>;
    using enum Switch;
    // clang-format off
    static constexpr std::array Availability{
        //                              Button1  Button2  Button4
        Row{Event::ProgramStart,       {On,      Off,     Off}},
        Row{Event::PictureLoaded,      {Keep,    On,      Off}},
        Row{Event::ListingBegins,      {Off,     Off,     Keep}},
        Row{Event::ListingEnds,        {On,      Keep,    On}},
        // A listing stopped by an error (an icon, a full box) would leave
        // nothing to click: loading another picture stays possible.
        Row{Event::ListingStopped,     {On,      Keep,    Keep}},
        Row{Event::TextSaved,          {Keep,    Keep,    Off}},
    };
    // clang-format on
    applyAvailability(Availability, event, {Button1, Button2, Button4});
}

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : Form(QStringLiteral("Quintarel Ver 1.2"), QRect(251, 111, 458, 389), dialogs, parent) {
    setObjectName(QStringLiteral("Form1"));
    Image1 = addPictureView("Image1", {0, 0, 320, 224});
    Label1 = addLabel("Label1", QStringLiteral("Width  :"), {328, 8, 38, 12});
    Label2 = addLabel("Label2", QStringLiteral("Height :"), {328, 24, 39, 12});
    Button1 = addButton("Button1", QStringLiteral("画像読込"), {328, 136, 121, 25}, true);
    Button2 = addButton("Button2", QStringLiteral("Text作成"), {328, 168, 121, 25}, false);
    Button4 = addButton("Button4", QStringLiteral("Text保存"), {328, 200, 121, 25}, false);
    RichEdit1 = addRichEdit("RichEdit1", {0, 232, 449, 129});
    CheckBox1 = addCheckBox("CheckBox1", QStringLiteral("白を透明色に"), {328, 88, 89, 17}, false);
    CheckBox2 = addCheckBox("CheckBox2", QStringLiteral("16進数データ"), {328, 40, 89, 17}, true);
    CheckBox3 =
        addCheckBox("CheckBox3", QStringLiteral("スプライトデータ "), {328, 64, 105, 17}, true);
    CheckBox4 =
        addCheckBox("CheckBox4", QStringLiteral("黒を透明色に"), {328, 112, 113, 17}, false);
    setTabOrder({Button1, Button2, Button4, RichEdit1, CheckBox1, CheckBox2, CheckBox3, CheckBox4});
    // Applied only after the buttons exist, since apply() sets their Enabled.
    apply(Event::ProgramStart);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox3Click);
}

void TForm1::Button1Click() { openChosenPicture(); }

void TForm1::openPictureFile(const std::string& fileName) {
    command([this, &fileName] {
        // The event is applied from the callback, and the window tests show that a failed load
        // leaves the buttons as they were.
        Size = openPicture(fileName, Picture, {*Image1, *RichEdit1, *Label1, *Label2}, dialogs(),
                           [this] { apply(Event::PictureLoaded); });
    });
}

// The window tests show that a dropped picture is refused while Button1 is off.
bool TForm1::canOpenPicture() const { return Button1->isEnabled(); }

void TForm1::Button2Click() {
    command(
        [this] {
            // The arguments are in the order hexadecimal, sprite, white transparent, black
            // transparent, which are the captions of CheckBox2, CheckBox3, CheckBox1 and
            // CheckBox4.
            const ListingOptions options =
                listingOptions(*CheckBox2, *CheckBox3, *CheckBox1, *CheckBox4);
            // Checked before anything changes, so a sprite listing of a 12-pixel-wide picture
            // shows the size message and leaves the text box and the buttons as they were.
            if (checkDirectListing(Size, options) == DirectCheck::Size) {
                messageBox(messages::SizeFailure.text, messages::SizeFailure.caption);
                return;
            }
            // Button1 and Button2 go off for the length of the listing, while Button4 keeps its
            // state.
            apply(Event::ListingBegins);
            RichEdit1->makeEmpty();
            writeDirectListing(Picture, Size, options, RichEdit1->lineSink());
            apply(Event::ListingEnds);
        },
        [this] { apply(Event::ListingStopped); });
}

void TForm1::Button4Click() { saveBeforeClose(); }

bool TForm1::saveBeforeClose() {
    bool saved = false;
    command([this, &saved] {
        saved = saveText(dialogs(), *RichEdit1);
        // Only a completed save turns Button4 off. A cancelled or failed save keeps the text and
        // Button4, and returns false, which keeps the window open when closing.
        if (saved) apply(Event::TextSaved);
    });
    return saved;
}

void TForm1::CheckBox3Click() {
    command([this] { applyOptionRule(*CheckBox3, *CheckBox1, *CheckBox4); });
}
