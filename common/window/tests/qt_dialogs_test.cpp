/*
 * Drives QtDialogs through Qt's real boxes and file dialogs. Each blocking call is preceded by
 * whenModalOpens or typeIntoFileDialog, which arm a timer that finds the modal window once it
 * opens, reads or fills it, and closes it, so the call can return and its result be checked. The
 * remembered folders decide where each file dialog starts, so relative typed names resolve against
 * them.
 */
#include "qt_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <functional>

#include "bmp_writer.h"
#include "fixtures.h"
#include "messages.h"
#include "remembered_folders.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, ErrorBoxHasAStopIconOneOkAndTheGivenTitle) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    QMessageBox::Icon icon{};
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // The hook must be armed before errorBox, because errorBox does not return while the box is
    // open.
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // Clicking Ok closes the box; without it errorBox would never return.
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.errorBox("Calbrey", "ﾌｧｲﾙ x.bmp は開けません.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(utf8(title), "Calbrey");
    EXPECT_EQ(utf8(text), "ﾌｧｲﾙ x.bmp は開けません.");
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

TEST_F(WindowPieces, MessageBoxHasNoIconAndOneOk) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    QMessageBox::Icon icon{};
    QString caption, text;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    whenModalOpens([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    // The text comes first and the caption second, the reverse of errorBox's title-then-text
    // order.
    dialogs.messageBox(messages::SizeFailure.text, messages::SizeFailure.caption);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(utf8(caption), messages::SizeFailure.caption);
    EXPECT_EQ(utf8(text), messages::SizeFailure.text);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    // isModal is read while the box is open, since it is closed right after.
    EXPECT_TRUE(modal);
}

TEST_F(WindowPieces, OpenDialogReturnsATypedNameThatDoesNotExist) {
    TempDir dir;
    QWidget owner;
    QtDialogs dialogs(&owner);
    // Recording a chosen file in dir makes the open dialog start there, so the bare typed name
    // below resolves to a path inside dir.
    dialogs.folders().pictureChosen(QString::fromStdString(dir.file("earlier.bmp")));
    typeIntoFileDialog("not-there.bmp");
    // The name is returned even though no such file exists.
    EXPECT_EQ(dialogs.openPicture(), dir.file("not-there.bmp"));
}

// The folder the next file dialog `ask` shows starts in; the dialog is cancelled.
QString startFolder(const std::function<void()>& ask) {
    // The folder is read inside the hook, before reject, while the dialog still shows it.
    QString folder;
    whenModalOpens([&](QWidget* modal) {
        folder = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
        qobject_cast<QFileDialog*>(modal)->reject();
    });
    // ask blocks until the hook rejects the dialog, so folder is filled in by the time it is
    // returned.
    ask();
    return folder;
}

TEST_F(WindowPieces, DialogsStartInTheFoldersLastUsed) {
    TempDir pictures, listings;
    writeFile(pictures.file("a.bmp"), encodeBmp24(filledBitmap(1, 1, Red)));
    QWidget owner;
    QtDialogs dialogs(&owner);
    // The returned name is discarded: a cancelled dialog is only opened here to see where it
    // starts.
    const auto openFolder = [&] { return startFolder([&] { (void)dialogs.openPicture(); }); };
    const auto saveFolder = [&] { return startFolder([&] { (void)dialogs.saveText(); }); };
    EXPECT_EQ(openFolder(), QDir::currentPath());  // the first time
    EXPECT_EQ(saveFolder(), QDir::currentPath());

    typeIntoFileDialog(QString::fromStdString(pictures.file("a.bmp")));  // a full path
    EXPECT_EQ(dialogs.openPicture(), pictures.file("a.bmp"));
    EXPECT_EQ(openFolder(), QString::fromStdString(pictures.path().string()));
    // Choosing the picture only moved the open folder; the reported load is what moves the save
    // folder to the pictures folder.
    dialogs.pictureLoaded(pictures.file("a.bmp"));  // as the window reports it
    EXPECT_EQ(saveFolder(), QString::fromStdString(pictures.path().string()));

    typeIntoFileDialog(QString::fromStdString(listings.file("out.rtf")));
    EXPECT_EQ(dialogs.saveText(), listings.file("out.rtf"));
    // Saving text moves the save folder and leaves the open folder on the pictures folder.
    EXPECT_EQ(saveFolder(), QString::fromStdString(listings.path().string()));
    EXPECT_EQ(openFolder(), QString::fromStdString(pictures.path().string()));
}

}  // namespace
}  // namespace quintarel::window
