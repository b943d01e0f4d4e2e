#pragma once
// The base of both windows: the looks they share, components placed where
// each window puts them, the frame every command runs in, and the keys and
// drops every window takes the same way.

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "dialogs.h"
#include "label.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quintarel::window {

class PictureView;
class RichEdit;

class Form : public QWidget {
    Q_OBJECT
  public:
    // The outer size includes a frame of this width on each side and a
    // caption above the client area; components are placed in the client area.
    static constexpr int FrameWidth = 4;
    static constexpr int CaptionHeight = 19;
    static QSize clientSize(QSize outer) {
        return {outer.width() - 2 * FrameWidth, outer.height() - 2 * FrameWidth - CaptionHeight};
    }

    ~Form() override;

    Dialogs& dialogs() const { return *dialogs_; }

    // Loads `fileName` as the load command does once its dialog returned
    // that name: for a name on the command line or a file dropped onto the
    // window. Windows without a load command do nothing.
    virtual void openPictureFile(const std::string& fileName);

  protected:
    // A fixed-size window at the given outer place and size. Without
    // `dialogs` it uses Qt's own, which it owns.
    Form(const QString& caption, QRect outer, Dialogs* dialogs, QWidget* parent = nullptr);

    // Components, named and placed. Later ones lie above earlier ones, so
    // the picture view is made first.
    PictureView* addPictureView(const char* name, QRect place);
    Label* addLabel(const char* name, const QString& caption, QRect place);
    // Space, Return and the keypad's Enter click it while it has the focus.
    QPushButton* addButton(const char* name, const QString& caption, QRect place, bool enabled);
    QCheckBox* addCheckBox(const char* name, const QString& caption, QRect place, bool checked);
    QLineEdit* addEdit(const char* name, const QString& text, QRect place);
    // Starts with one line, its own name. Tab leaves it, as it leaves any
    // other control.
    RichEdit* addRichEdit(const char* name, QRect place);
    // Tab order 0, 1, 2, ... as listed.
    void setTabOrder(std::initializer_list<QWidget*> order);

    // The load command: the open dialog, then openPictureFile with the name
    // chosen; nothing when it is cancelled.
    void openChosenPicture();
    // Whether a picture may be opened now: a drop is taken only then.
    virtual bool canOpenPicture() const;
    // The save command, asked for by the question before closing: true when
    // the text was saved. Windows without a save command save nothing.
    virtual bool saveBeforeClose();

    // Closing with text not saved asks first: save, discard, or stay open.
    void closeEvent(QCloseEvent* event) override;

    // Runs one command. A platform error (or any other exception) stops it:
    // what it wrote into the text boxes is shown, `afterError` runs, and the
    // error box shows the message with its closing period under the
    // program's title. Otherwise the text boxes show what it wrote at its end.
    void command(const std::function<void()>& body, const std::function<void()>& afterError = {});

    // The programs' own message box in the middle of a command; the text
    // boxes show what was written so far while it is open.
    void messageBox(std::string_view text, std::string_view caption);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool takesDrop(const QDropEvent& event) const;
    void showTextBoxes();
    void stopped(std::string_view message, const std::function<void()>& afterError);

    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_;
};

}  // namespace quintarel::window
