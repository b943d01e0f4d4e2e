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

    // What the box holds now, as UTF-8, lines joined by "\n". Lines not yet
    // shown are included.
    std::string text() const;

    // How many characters the box holds, line breaks counted; a line beyond it
    // raises the text box's error. TextBoxCapacity unless set otherwise.
    void setCapacity(std::size_t characters);
    std::size_t capacity() const { return capacity_; }

  private:
    std::size_t capacity_ = TextBoxCapacity;
    TextBoxLines lines_{capacity_};
    bool pending_ = false;
};

}  // namespace quintarel::window
