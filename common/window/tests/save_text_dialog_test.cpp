/*
 * Checks how QtDialogs sets up its save dialog: only the RTF filter, Qt's own widget dialog, no
 * default suffix, and no question before replacing a file. Typed names are then returned
 * unchanged, joined to the remembered save folder, whether or not a file of that name exists.
 */
#include "save_text_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "qt_dialogs.h"
#include "remembered_folders.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, SaveDialogOffersRtfOnlyAddsNothingAndAsksNothing) {
    TempDir dir;
    // An existing old.rtf is needed so the last save below shows that replacing it asks nothing.
    writeFile(dir.file("old.rtf"), std::string_view("yesterday"));
    QWidget owner;
    QtDialogs dialogs(&owner);
    SaveTextDialog& dialog = dialogs.saveDialog();
    EXPECT_EQ(utf8(dialog.objectName()), "SaveDialog1");
    EXPECT_EQ(dialog.nameFilters(),
              QStringList{QString::fromUtf8("リッチテキストファイル (*.rtf)")});
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);

    // Recording a saved file in dir makes the save dialog start there, so the typed names resolve
    // inside dir.
    dialogs.folders().textSaved(QString::fromStdString(dir.file("earlier.rtf")));
    typeIntoFileDialog("listing");  // no suffix is added
    EXPECT_EQ(dialogs.saveText(), dir.file("listing"));
    typeIntoFileDialog("old.rtf");  // replaced without a question
    EXPECT_EQ(dialogs.saveText(), dir.file("old.rtf"));
}

}  // namespace
}  // namespace quintarel::window
