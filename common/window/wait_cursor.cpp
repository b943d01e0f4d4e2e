/*
 * Drives Qt's override-cursor stack: setting replaces the top entry instead of pushing another,
 * and clearing pops every entry.
 */
#include "wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace quintarel::window {

void setWaitCursor() {
    // Changing rather than pushing keeps repeated calls from deepening the stack.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void setDefaultCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

bool waitCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace quintarel::window
