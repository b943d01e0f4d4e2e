#pragma once
// Calbrey's window: load a picture, make its direct listing, save it.

#include "form.h"
#include "picture_view.h"
#include "rich_edit.h"
#include "working_picture.h"

class QCheckBox;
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
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4;
    quintarel::window::RichEdit* RichEdit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;

    void Button1Click();
    void Button2Click();
    void Button4Click();
    void CheckBox3Click();

  private:
    enum class Event {
        ProgramStart,
        PictureLoaded,
        ListingBegins,
        ListingEnds,
        ListingStopped,
        TextSaved
    };
    void apply(Event event);

    // The working values: the picture Image1 shows and the size taken at load.
    quintarel::WorkingPicture Picture;
    quintarel::PictureSize Size;
};

// The one window, while the program runs.
extern TForm1* Form1;
