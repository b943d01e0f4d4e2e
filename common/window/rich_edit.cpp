#include "rich_edit.h"

#include <QTextDocument>

namespace quintarel::window {

RichEdit::RichEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars always: the box keeps one shape whatever it holds.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typing, pasting, undoing or setting the text: what was kept is stale.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!filling_) forgetText();
    });
}

void RichEdit::forgetText() {
    if (!pending_ && linesShown_) lines_ = TextBoxLines(capacity_);
    linesShown_ = false;
    std::string().swap(readBack_);
    readBackValid_ = false;
}

void RichEdit::Clear() {
    lines_.clear();
    pending_ = true;
    linesShown_ = false;
}

LineSink& RichEdit::Lines() {
    if (!pending_) {
        if (!linesShown_) {
            // Continue from what the box shows, typed text included.
            lines_.clear();
            for (std::string_view line : splitLines(text())) lines_.addLine(line);
        }
        pending_ = true;
        linesShown_ = false;
    }
    return lines_;
}

void RichEdit::showLines() {
    if (!pending_) return;
    const std::string_view text = lines_.boxText();
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The box gets its text from a command, not from typing: nothing to undo.
    filling_ = true;
    setUndoRedoEnabled(false);
    setPlainText(shown);
    setUndoRedoEnabled(true);
    filling_ = false;
    forgetText();
    pending_ = false;
    // Kept, so that saving needs not read the widget's text back.
    linesShown_ = true;
}

std::string_view RichEdit::text() const {
    if (pending_ || linesShown_) return lines_.boxText();
    if (!readBackValid_) {
        readBack_ = toPlainText().toStdString();
        readBackValid_ = true;
    }
    return readBack_;
}

void RichEdit::setCapacity(std::size_t characters) {
    showLines();
    capacity_ = characters;
    forgetText();
    lines_ = TextBoxLines(capacity_);
}

}  // namespace quintarel::window
