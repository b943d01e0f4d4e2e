#pragma once
// Calbrey's window: load a picture, make its direct listing, save it.

#include <string>

#include "form.h"
#include "label.h"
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
    quintarel::window::PictureView* Image1;  // the picture at its natural size
    quintarel::window::Label* Label1;        // the picture's width
    quintarel::window::Label* Label2;        // the picture's height
    QPushButton* Button1;                    // load a picture
    QPushButton* Button2;                    // make the listing
    QPushButton* Button4;                    // save the listing as RTF
    quintarel::window::RichEdit* RichEdit1;  // the listing, editable
    QCheckBox* CheckBox1;                    // white is transparent
    QCheckBox* CheckBox2;                    // hexadecimal numbers
    QCheckBox* CheckBox3;                    // sprite data
    QCheckBox* CheckBox4;                    // black is transparent

    // What Button1Click does once its dialog returned `fileName`.
    void openPictureFile(const std::string& fileName) override;

    void Button1Click();
    void Button2Click();
    void Button4Click();
    void CheckBox3Click();

  protected:
    bool canOpenPicture() const override;
    // Button4's save, from the question before closing.
    bool saveBeforeClose() override;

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
