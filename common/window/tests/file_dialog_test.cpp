/*
 * Checks how the picture file dialog looks and behaves once shown over a temporary folder holding
 * one bitmap. The completer's popup must close with the dialog, the size and type columns must fit
 * their entries, and the side bar must fit its places. The file list fills in the background, so
 * each test waits for rows before it looks.
 */
#include "file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include "bmp_writer.h"
#include "dialog_language.h"
#include "fixtures.h"
#include "open_picture_dialog.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, FileDialogTakesItsSuggestionListAlongWhenItCloses) {
    TempDir dir;
    writeFile(dir.file("sprite.bmp"), encodeBmp24(filledBitmap(1, 1, Red)));
    // The popup must go away both when the dialog is accepted and when it is cancelled.
    for (int result : {QDialog::Accepted, QDialog::Rejected}) {
        OpenPictureDialog dialog;
        dialog.setDirectory(QString::fromStdString(dir.path().string()));
        dialog.show();
        // Activating the dialog lets the typed keys and the completer's popup reach it.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QCompleter* completer = name->completer();
        ASSERT_NE(completer, nullptr);
        // Suggestions come from the file list, which is filled in the background.
        auto* files = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return files->model()->rowCount(files->rootIndex()) > 0; }, 10000));
        name->setFocus();
        // "sp" matches sprite.bmp, so the completer has a suggestion to pop up.
        QTest::keyClicks(name, "sp");  // the list as typing shows it
        ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 10000));
        // done closes the dialog with the given result directly, without a button click.
        dialog.done(result);
        EXPECT_FALSE(completer->popup()->isVisible()) << result;
    }
}

TEST_F(WindowPieces, FileDialogShowsSizeAndTypeUncut) {
    TempDir dir;
    writeFile(dir.file("sprite.bmp"), encodeBmp24(filledBitmap(16, 16, Red)));
    OpenPictureDialog dialog;
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 10000));
    // A short wait gives the view a moment to settle its column widths after the rows arrive.
    QTest::qWait(50);
    // In Qt's file model, columns 1 and 2 are size and type; each must be at least as wide as its
    // widest entry.
    for (int column : {1, 2})
        EXPECT_GE(details->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
            << column;
}

TEST_F(WindowPieces, FileDialogSideBarShowsItsPlacesUncut) {
    // "コンピュータ" under Japanese texts, where they are installed.
    useDialogLanguage(QLocale(QLocale::Japanese, QLocale::Japan));
    OpenPictureDialog dialog;
    dialog.show();
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(splitter, nullptr);
    QTest::qWait(50);
    // The viewport is measured rather than the list, since the list's frame takes part of its
    // width.
    EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0));
    // The texts are put back to English so that later tests see them as usual.
    useEnglishDialogs();
}

}  // namespace
}  // namespace quintarel::window
