#pragma once
// The commands and rules both windows run unchanged.

#include "colour_word.h"
#include "dialogs.h"

class QCheckBox;

namespace quintarel::window {

class RichEdit;

// The listing options as the check boxes show them now.
ListingOptions listingOptions(const QCheckBox& hexadecimal, const QCheckBox& sprite,
                              const QCheckBox& whiteTransparent, const QCheckBox& blackTransparent);

// CheckBox3Click: the transparency options go with the sprite option. Ticked
// again, it enables them but leaves them unticked.
void applyOptionRule(const QCheckBox& CheckBox3, QCheckBox& CheckBox1, QCheckBox& CheckBox4);

// Button4Click's work, run inside Form::command: asks for a name, adds ".rtf"
// unless it ends so, writes the box's lines as an RTF document (an existing
// file is replaced only by a complete one) and empties the box. Returns false
// when the dialog was cancelled (nothing changed); the window then applies
// its "text saved" row when it returns true. A file that cannot be written
// throws PlatformError and leaves the box as it was.
bool saveText(Dialogs& dialogs, RichEdit& RichEdit1);

}  // namespace quintarel::window
