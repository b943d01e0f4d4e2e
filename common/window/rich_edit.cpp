#include "rich_edit.h"

#include <QTextDocument>

namespace quintarel::window {

RichEdit::RichEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars always: the box keeps one shape whatever it holds.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typing, pasting, undoing or setting the text: the widget's own text now.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // A command's own lines still to be shown win over the widget's text.
        if (filling_) return;
        unsaved_ = true;
        if (state_ != State::Written) enter(State::Edited);
    });
}

void RichEdit::enter(State next) {
    // Lines no longer shown are let go, unless a command is still writing them.
    if (next == State::Edited && state_ == State::Filled) lines_ = TextBoxLines(capacity_);
    readBack_.reset();
    state_ = next;
}

void RichEdit::makeEmpty() {
    lines_.clear();
    enter(State::Written);
    unsaved_ = false;
}

bool RichEdit::holdsUnsavedText() { return unsaved_ && !text().empty(); }

LineSink& RichEdit::lineSink() {
    if (state_ == State::Edited) {
        // Continue from what the box shows, typed text included.
        const std::string shown = toPlainText().toStdString();
        lines_.clear();
        for (std::string_view line : splitLines(shown)) lines_.addLine(line);
    }
    enter(State::Written);
    unsaved_ = true;
    return lines_;
}

void RichEdit::showLines() {
    if (state_ != State::Written) return;
    const std::string_view text = lines_.boxText();
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The box gets its text from a command, not from typing: nothing to undo.
    filling_ = true;
    setUndoRedoEnabled(false);
    setPlainText(shown);
    setUndoRedoEnabled(true);
    filling_ = false;
    enter(State::Filled);
}

std::string_view RichEdit::text() {
    if (state_ != State::Edited) return lines_.boxText();
    if (!readBack_) readBack_ = toPlainText().toStdString();
    return *readBack_;
}

std::vector<std::string_view> RichEdit::lines() {
    if (state_ != State::Edited) return lines_.lines();
    return splitLines(text());
}

void RichEdit::setCapacity(std::size_t characters) {
    showLines();
    capacity_ = characters;
    enter(State::Edited);
    lines_ = TextBoxLines(capacity_);
}

}  // namespace quintarel::window
