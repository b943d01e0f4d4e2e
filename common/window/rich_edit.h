#pragma once
// The editable text box that holds the listing.
//
// A command does not write into the widget line by line: one appendPlainText
// per line costs many times one setPlainText of the whole text, and the window
// does not repaint during a command anyway. So the lines a command writes are
// gathered beside the widget and shown in one go when the command ends or
// stops (Form::command does that).

#include <QPlainTextEdit>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_box_lines.h"

namespace quintarel::window {

class RichEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RichEdit(QWidget* parent = nullptr);

    // Empties the box: it holds no line.
    void makeEmpty();
    // Where a command writes lines. Lines added without emptying the box
    // first go after what the box shows now.
    LineSink& lineSink();
    // Puts the lines written since the last call into the widget, in one go.
    // Nothing happens when no command wrote to the box.
    void showLines();
    bool hasLinesToShow() const { return state_ == State::Written; }

    // Whether the box holds text a command wrote or a user typed since it was
    // last emptied (saving and loading a picture empty it) or marked kept.
    bool holdsUnsavedText();
    // What the box holds now needs no saving (its first text, its own name).
    void markKept() { unsaved_ = false; }

    // What the box holds now, as UTF-8, lines joined by "\n"; lines not yet
    // shown are included. Valid until the box changes.
    std::string_view text();
    // The same, line by line, as the box holds them; valid as long.
    std::vector<std::string_view> lines();

    // How many characters the box holds, line breaks counted; a line beyond it
    // raises the text box's error. TextBoxCapacity unless set otherwise.
    void setCapacity(std::size_t characters);
    std::size_t capacity() const { return capacity_; }

  private:
    // Where the box's text is:
    enum class State {
        Written,  // in lines_, written by a command, not yet in the widget
        Filled,   // in the widget and, the same, in lines_ (saving needs no read-back)
        Edited,   // in the widget only, changed there since (typed, pasted, undone, set)
    };
    void enter(State next);

    std::size_t capacity_ = TextBoxCapacity;
    TextBoxLines lines_{capacity_};
    State state_ = State::Edited;
    bool filling_ = false;                 // the widget is being filled from lines_
    bool unsaved_ = false;                 // see holdsUnsavedText
    std::optional<std::string> readBack_;  // while Edited: the widget's text, once read
};

}  // namespace quintarel::window
