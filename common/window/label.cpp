/*
 * Places a plain-text label at its given spot and, on each caption change, resizes it to fit that
 * caption.
 */
#include "label.h"

#include <QFontMetrics>
#include <algorithm>

namespace quintarel::window {

Label::Label(const QString& caption, QRect place, QWidget* parent)
    : QLabel(parent), given_(place.size()) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    move(place.topLeft());
    setCaption(caption);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    const QFontMetrics metrics = fontMetrics();
    // Each side takes the larger value on its own: given 60x13, a caption 75 wide in a 15-high
    // font gives 75x15.
    resize(std::max(given_.width(), metrics.horizontalAdvance(caption)),
           std::max(given_.height(), metrics.height()));
}

}  // namespace quintarel::window
