/*
 * Holds the parts of the option, load and save commands that both windows share; each works only
 * through the check boxes, controls, dialogs and picture passed in. openPicture and saveText run
 * inside a command, so an error thrown midway leaves their later steps undone. The order of their
 * steps therefore decides what a failure leaves changed.
 */
#include "shared_commands.h"

#include <QCheckBox>
#include <QString>
#include <string>

#include "control_table.h"
#include "file_writer.h"
#include "label.h"
#include "picture_loader.h"
#include "picture_view.h"
#include "rich_edit.h"
#include "rtf_writer.h"
#include "save_name.h"
#include "shared_controls.h"

namespace quintarel::window {

ListingOptions listingOptions(const QCheckBox& hexadecimal, const QCheckBox& sprite,
                              const QCheckBox& whiteTransparent,
                              const QCheckBox& blackTransparent) {
    // The four values fill ListingOptions' members in declaration order, so this order must follow
    // that struct's.
    return {hexadecimal.isChecked(), sprite.isChecked(), whiteTransparent.isChecked(),
            blackTransparent.isChecked()};
}

void applyOptionRule(const QCheckBox& spriteBox, QCheckBox& whiteTransparentBox,
                     QCheckBox& blackTransparentBox) {
    if (spriteBox.isChecked()) {
        whiteTransparentBox.setEnabled(true);
        blackTransparentBox.setEnabled(true);
    } else {
        // Each box is unticked before it is disabled: listingOptions reads isChecked alone, so a
        // box left ticked while disabled would still count.
        whiteTransparentBox.setChecked(false);
        whiteTransparentBox.setEnabled(false);
        blackTransparentBox.setChecked(false);
        blackTransparentBox.setEnabled(false);
    }
}

PictureSize openPicture(const std::string& fileName, WorkingPicture& picture,
                        const PictureControls& controls, Dialogs& dialogs,
                        const std::function<void()>& applyLoadedRow) {
    // Loading comes first, so a load that throws leaves the dialogs, the text box, the view and
    // the labels as they were.
    loadPicture(picture, fileName);
    dialogs.pictureLoaded(fileName);
    applyLoadedRow();
    controls.textBox.makeEmpty();
    const PictureSize size = takeSize(picture);
    controls.view.showPicture(&picture);
    controls.widthLabel.setCaption(QString::fromStdString(
        quintarel::controls::sizeCaption(quintarel::controls::shared::Label1, size.PictureWidth)));
    controls.heightLabel.setCaption(QString::fromStdString(
        quintarel::controls::sizeCaption(quintarel::controls::shared::Label2, size.PictureHeight)));
    return size;
}

bool saveText(Dialogs& dialogs, RichEdit& textBox) {
    const std::optional<std::string> chosen = dialogs.saveText();
    if (!chosen) return false;
    // rtfDocument reads the views that lines() returns, which hold only until the box changes, so
    // the box is emptied only after the write.
    writeFileReplacing(nameToSave(*chosen), rtfDocument(textBox.lines()));
    textBox.makeEmpty();
    return true;
}

}  // namespace quintarel::window
