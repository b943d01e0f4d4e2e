#include "shared_commands.h"

#include <QCheckBox>
#include <string>

#include "file_writer.h"
#include "rich_edit.h"
#include "rtf_writer.h"
#include "save_name.h"
#include "text_box_lines.h"

namespace quintarel::window {

ListingOptions listingOptions(const QCheckBox& hexadecimal, const QCheckBox& sprite,
                              const QCheckBox& whiteTransparent,
                              const QCheckBox& blackTransparent) {
    return {hexadecimal.isChecked(), sprite.isChecked(), whiteTransparent.isChecked(),
            blackTransparent.isChecked()};
}

void applyOptionRule(const QCheckBox& CheckBox3, QCheckBox& CheckBox1, QCheckBox& CheckBox4) {
    if (CheckBox3.isChecked()) {
        CheckBox1.setEnabled(true);
        CheckBox4.setEnabled(true);
    } else {
        CheckBox1.setChecked(false);
        CheckBox1.setEnabled(false);
        CheckBox4.setChecked(false);
        CheckBox4.setEnabled(false);
    }
}

bool saveText(Dialogs& dialogs, RichEdit& RichEdit1) {
    const std::optional<std::string> chosen = dialogs.saveText();
    if (!chosen) return false;
    const std::string name = nameToSave(*chosen);
    const std::string_view text = RichEdit1.text();
    writeFileReplacing(name, rtfDocument(splitLines(text)));
    RichEdit1.Clear();
    return true;
}

}  // namespace quintarel::window
