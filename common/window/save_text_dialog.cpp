/*
 * Sets the save dialog up in its constructor alone, over FileDialog's setup; with no default
 * suffix, the save command adds ".rtf" itself.
 */
#include "save_text_dialog.h"

namespace quintarel::window {

SaveTextDialog::SaveTextDialog(QWidget* parent) : FileDialog(parent) {
    setObjectName(QStringLiteral("SaveDialog1"));
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters({QStringLiteral("リッチテキストファイル (*.rtf)")});
    setDefaultSuffix(QString());
    setOption(QFileDialog::DontConfirmOverwrite);
}

}  // namespace quintarel::window
