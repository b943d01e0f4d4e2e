#include "rich_edit.h"

namespace quintarel::window {

RichEdit::RichEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RichEdit::Clear() {
    lines_.clear();
    pending_ = true;
}

LineSink& RichEdit::Lines() {
    if (!pending_) {
        // Continue from what the box shows, typed text included.
        lines_.clear();
        const std::string shown = toPlainText().toStdString();
        for (std::string_view line : splitLines(shown)) lines_.addLine(line);
        pending_ = true;
    }
    return lines_;
}

void RichEdit::showLines() {
    if (!pending_) return;
    const std::string_view text = lines_.boxText();
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The box gets its text from a command, not from typing: nothing to undo.
    setUndoRedoEnabled(false);
    setPlainText(shown);
    setUndoRedoEnabled(true);
    lines_ = TextBoxLines(capacity_);  // let the gathered copy go
    pending_ = false;
}

std::string RichEdit::text() const {
    if (pending_) return std::string(lines_.boxText());
    return toPlainText().toStdString();
}

void RichEdit::setCapacity(std::size_t characters) {
    showLines();
    capacity_ = characters;
    lines_ = TextBoxLines(capacity_);
    pending_ = false;
}

}  // namespace quintarel::window
