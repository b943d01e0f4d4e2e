#pragma once
// RichEdit1: the editable text box that holds the listing.
//
// A command does not write into the widget line by line: one appendPlainText
// per line costs many times one setPlainText of the whole text, and the window
// does not repaint during a command anyway. So the lines a command writes are
// gathered beside the widget and shown in one go when the command ends or
// stops (Form::command does that).

#include <QPlainTextEdit>
#include <cstddef>
#include <string>
#include <string_view>

#include "text_box_lines.h"

namespace quintarel::window {

class RichEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RichEdit(QWidget* parent = nullptr);

    // Empties the box: it holds no line.
    void Clear();
    // Where a command writes lines. Lines added without a Clear first go after
    // what the box shows now.
    LineSink& Lines();
    // Puts the lines written since the last call into the widget, in one go.
    // Nothing happens when no command wrote to the box.
    void showLines();
    bool hasLinesToShow() const { return pending_; }

    // What the box holds now, as UTF-8, lines joined by "\n"; lines not yet
    // shown are included. Valid until the box changes. Right after a command
    // filled the box this is the text it was filled with; once the box has
    // been edited it is read back from the widget (once per change).
    std::string_view text() const;

    // How many characters the box holds, line breaks counted; a line beyond it
    // raises the text box's error. TextBoxCapacity unless set otherwise.
    void setCapacity(std::size_t characters);
    std::size_t capacity() const { return capacity_; }

  private:
    void forgetText();

    std::size_t capacity_ = TextBoxCapacity;
    TextBoxLines lines_{capacity_};
    bool pending_ = false;          // lines_ holds what the widget is to show
    bool linesShown_ = false;       // lines_ holds what the widget shows
    bool filling_ = false;          // the widget is being filled from lines_
    mutable std::string readBack_;  // the widget's text, when read back
    mutable bool readBackValid_ = false;
};

}  // namespace quintarel::window
