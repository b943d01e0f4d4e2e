#include "file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

namespace quintarel::window {

namespace {

// Room for the name, and for size, type and date in full ("822 bytes",
// "Windows BMP image") rather than cut to "822...tes".
constexpr int DialogWidth = 880;
constexpr int DialogHeight = 480;

}  // namespace

FileDialog::FileDialog(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::AnyFile);
    setWindowModality(Qt::ApplicationModal);
    resize(DialogWidth, DialogHeight);
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void FileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !sidebar || splitter->count() != 2) return;
    // The places' own width, the frame and room for a vertical scroll bar.
    const int fitted = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                       sidebar->verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    if (sizes[0] < fitted && fitted < total) splitter->setSizes({fitted, total - fitted});
}

void FileDialog::done(int result) {
    for (QCompleter* completer : findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list && list->isVisible()) list->hide();
    QFileDialog::done(result);
}

}  // namespace quintarel::window
