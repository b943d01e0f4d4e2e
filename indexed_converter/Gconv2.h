#pragma once
// Velorin's window: load a picture, reduce its colours, take its colour
// census, optionally hold the colour table fixed, make the indexed listing,
// save it.

#include <functional>

#include "colour_census.h"
#include "colour_reduction.h"
#include "form.h"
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
    quintarel::window::PictureView* Image1;
    quintarel::window::Label* Label1;
    quintarel::window::Label* Label2;
    quintarel::window::Label* Label3;
    quintarel::window::Label* Label4;
    quintarel::window::Label* Label5;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4;
    quintarel::window::RichEdit* RichEdit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QLineEdit* Edit1;
    QCheckBox* CheckBox5;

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
