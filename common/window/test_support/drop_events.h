#pragma once
// A drag of URLs over a widget and its drop, as the window system delivers
// them, and what the widget made of them.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace quintarel::window::testing {

struct DropSeen {
    bool entered;  // the drag was accepted: the cursor shows a drop is possible
    bool dropped;  // the drop was taken
};

// Drags `urls` over the middle of `target`, drops them, then lets queued
// work run.
inline DropSeen dropUrls(QWidget& target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF middle = QRectF(target.rect()).center();
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    DropSeen seen{enter.isAccepted(), false};
    if (seen.entered) {
        QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        seen.dropped = drop.isAccepted();
    }
    QApplication::processEvents();
    return seen;
}

inline DropSeen dropFile(QWidget& target, const std::string& file) {
    return dropUrls(target, {QUrl::fromLocalFile(QString::fromStdString(file))});
}

}  // namespace quintarel::window::testing
