/*
 * Implements Dialogs with Qt file dialogs and message boxes, all modal over one owner widget. Each
 * of the two file dialogs is made on first use and reused after that. Each one opens in the folder
 * RememberedFolders gives and reports the chosen file back to it. The name then goes to the caller
 * as file-system bytes. Box texts arrive as UTF-8 and are shown as plain text.
 */
#include "qt_dialogs.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "dialog_language.h"
#include "messages.h"

namespace quintarel::window {

namespace {

// Shows `dialog` in `folder`; the chosen file, or nothing when cancelled.
std::optional<QString> chosenFile(QFileDialog& dialog, const QString& folder) {
    // The folder is set on every showing, so a reused dialog follows whatever was chosen or loaded
    // since it was last shown.
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no selected file counts as cancelled.
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

// File names go to the core as the bytes the file system uses.
std::optional<std::string> fileSystemName(const std::optional<QString>& file) {
    if (!file) return std::nullopt;
    return QFile::encodeName(*file).toStdString();
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void showBox(QMessageBox::Icon icon, std::string_view title, std::string_view text,
             QWidget* owner) {
    QMessageBox box(icon, fromUtf8(title), fromUtf8(text), QMessageBox::Ok, owner);
    // Plain text keeps a message that contains markup-like characters from being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) { useDialogLanguage(); }

QtDialogs::~QtDialogs() {
    // With an owner the dialogs go with it.
    if (!owner_) {
        delete open_;
        delete save_;
    }
}

OpenPictureDialog& QtDialogs::openPictureDialog() {
    if (!open_) open_ = new OpenPictureDialog(owner_);
    return *open_;
}

SaveTextDialog& QtDialogs::saveDialog() {
    if (!save_) save_ = new SaveTextDialog(owner_);
    return *save_;
}

std::optional<std::string> QtDialogs::openPicture() {
    const std::optional<QString> file = chosenFile(openPictureDialog(), folders_.openFolder());
    // Only an accepted name moves the open folder; a cancel leaves it where it was.
    if (file) folders_.pictureChosen(*file);
    return fileSystemName(file);
}

std::optional<std::string> QtDialogs::saveText() {
    const std::optional<QString> file = chosenFile(saveDialog(), folders_.saveFolder());
    if (file) folders_.textSaved(*file);
    return fileSystemName(file);
}

void QtDialogs::pictureLoaded(std::string_view fileName) {
    // The name arrives as file-system bytes; decodeName turns it back into the QString form the
    // folders keep.
    folders_.pictureLoaded(
        QFile::decodeName(QByteArray(fileName.data(), static_cast<qsizetype>(fileName.size()))));
}

void QtDialogs::messageBox(std::string_view text, std::string_view caption) {
    showBox(QMessageBox::NoIcon, caption, text, owner_);
}

void QtDialogs::errorBox(std::string_view title, std::string_view message) {
    showBox(QMessageBox::Critical, title, message, owner_);
}

UnsavedAnswer QtDialogs::askToSaveBeforeClose(std::string_view title) {
    QMessageBox box(QMessageBox::Question, fromUtf8(title), fromUtf8(messages::UnsavedTextQuestion),
                    QMessageBox::NoButton, owner_);
    box.setTextFormat(Qt::PlainText);
    // Japanese buttons in any locale, like every other text of the windows.
    QPushButton* save = box.addButton(fromUtf8(messages::SaveButton), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    QPushButton* discard =
        box.addButton(fromUtf8(messages::DiscardButton), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discard"));
    QPushButton* cancel = box.addButton(fromUtf8(messages::CancelButton), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Return picks save and Escape picks cancel.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return UnsavedAnswer::Save;
    if (box.clickedButton() == discard) return UnsavedAnswer::Discard;
    // Anything other than save or discard, including no button clicked at all, gives Cancel.
    return UnsavedAnswer::Cancel;
}

}  // namespace quintarel::window
