#pragma once
// Velorin's window: load a picture, reduce its colours, take its colour
// census, optionally hold the colour table fixed, make the indexed listing,
// save it.

#include <functional>
#include <string>

#include "colour_census.h"
#include "colour_reduction.h"
#include "form.h"
#include "label.h"
#include "picture_view.h"
#include "rich_edit.h"
#include "working_picture.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm1 : public quintarel::window::Form {
    Q_OBJECT
  public:
    // Without `dialogs` the window uses Qt's own.
    explicit TForm1(quintarel::window::Dialogs* dialogs = nullptr, QWidget* parent = nullptr);

    // The components, in creation order.
    quintarel::window::PictureView* Image1;  // the picture at its natural size
    quintarel::window::Label* Label1;        // the picture's width
    quintarel::window::Label* Label2;        // the picture's height
    quintarel::window::Label* Label3;        // the census's colour count
    quintarel::window::Label* Label4;        // caption of Label3
    quintarel::window::Label* Label5;        // caption of Edit1
    QPushButton* Button1;                    // load a picture
    QPushButton* Button2;                    // make the listing
    QPushButton* Button4;                    // save the listing as RTF
    quintarel::window::RichEdit* RichEdit1;  // the listing, editable
    QCheckBox* CheckBox1;                    // white is transparent
    QCheckBox* CheckBox2;                    // hexadecimal numbers
    QCheckBox* CheckBox3;                    // sprite data
    QCheckBox* CheckBox4;                    // black is transparent
    QPushButton* Button3;                    // reduce to 32768 colours
    QPushButton* Button5;                    // reduce to 4096 colours
    QPushButton* Button6;                    // reduce to 512 colours
    QPushButton* Button7;                    // take the colour census
    QPushButton* Button8;                    // reduce to 64 colours
    QLineEdit* Edit1;                        // the addend to every colour number
    QCheckBox* CheckBox5;                    // hold the colour table fixed

    // What Button1Click does once its dialog returned `fileName`.
    void openPictureFile(const std::string& fileName) override;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void CheckBox3Click();
    void CheckBox5Click();

  protected:
    bool canOpenPicture() const override;
    // Button4's save, from the question before closing.
    bool saveBeforeClose() override;

  private:
    enum class Event {
        ProgramStart,
        PictureLoaded,
        ReductionBegins,
        ReductionEnds,
        CensusSucceeds,
        ListingBegins,
        ListingEnds,
        ListingOutsideFixedTable,
        CommandStopped,
        TextSaved
    };
    void apply(Event event);

    // Every command runs in this frame: a platform error leaves the hourglass
    // off and Button1 on, so that another picture can be loaded.
    void run(const std::function<void()>& body);
    void reduce(quintarel::Reduction reduction);

    // The working values, for as long as the window lives: the picture Image1
    // shows, the size taken at load, the colour tables of the census.
    quintarel::WorkingPicture Picture;
    quintarel::PictureSize Size;
    quintarel::ColourTables Tables;
};

// The one window, while the program runs.
extern TForm1* Form1;
