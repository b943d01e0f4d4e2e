#pragma once
// The base of both windows: the looks every window shares, the components
// placed where the window's table says, and the frame every command runs in.

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quintarel::window {

class PictureView;
class RichEdit;

// The window font: 12 pixels from the first of these families that is
// installed; the last two stand in where the first is missing.
QFont windowFont();
inline constexpr const char* WindowFontFamilies[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",
                                                     "Noto Sans CJK JP"};
inline constexpr int WindowFontPixels = 12;
inline constexpr QRgb WindowColour = 0xC0C0C0;  // silver

// A label that sizes itself to its caption, as a label with AutoSize does.
// It keeps its place and never gets smaller than the size its window gives
// it, which fits the caption in the original font; where the font at hand
// is wider, it grows rather than cut the caption off.
class Label : public QLabel {
    Q_OBJECT
  public:
    Label(const QString& caption, QRect place, QWidget* parent);
    void setCaption(const QString& caption);

  private:
    QSize given_;
};

// One cell of a command availability table: enable, disable or leave as it is.
enum class Switch : unsigned char { Keep, On, Off };

template <typename Event, std::size_t Columns>
struct AvailabilityRow {
    Event event;
    std::array<Switch, Columns> switches;
};

// Applies the row of `event` to the controls, one column after the other.
template <typename Event, std::size_t Columns, std::size_t Rows>
void applyAvailability(const std::array<AvailabilityRow<Event, Columns>, Rows>& table, Event event,
                       const std::array<QWidget*, Columns>& controls) {
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.event == event; });
    if (row == table.end()) return;
    for (std::size_t i = 0; i < Columns; ++i) {
        if (row->switches[i] == Switch::On) controls[i]->setEnabled(true);
        if (row->switches[i] == Switch::Off) controls[i]->setEnabled(false);
    }
}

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

  protected:
    // A fixed-size window at the given outer place and size. Without
    // `dialogs` it uses Qt's own, which it owns.
    Form(const QString& caption, QRect outer, Dialogs* dialogs, QWidget* parent = nullptr);

    // Components, named and placed as the window's table gives them. Make
    // them in the table's creation order: later ones lie above earlier ones,
    // so the picture view is made first.
    PictureView* addPictureView(const char* name, QRect place);
    Label* addLabel(const char* name, const QString& caption, QRect place);
    QPushButton* addButton(const char* name, const QString& caption, QRect place, bool enabled);
    QCheckBox* addCheckBox(const char* name, const QString& caption, QRect place, bool checked);
    QLineEdit* addEdit(const char* name, const QString& text, QRect place);
    // Starts with one line, its own name.
    RichEdit* addRichEdit(const char* name, QRect place);
    // Tab order 0, 1, 2, ... as listed.
    void setTabOrder(std::initializer_list<QWidget*> order);

    // Runs one command. A platform error (or any other exception) stops it:
    // what it wrote into the text boxes is shown, `afterError` runs, and the
    // error box shows the message with its closing period under the
    // program's title. Otherwise the text boxes show what it wrote at its end.
    void command(const std::function<void()>& body, const std::function<void()>& afterError = {});

    // The programs' own message box in the middle of a command; the text
    // boxes show what was written so far while it is open.
    void messageBox(std::string_view text, std::string_view caption);

  private:
    void showTextBoxes();
    void stopped(std::string_view message, const std::function<void()>& afterError);

    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_;
};

}  // namespace quintarel::window
