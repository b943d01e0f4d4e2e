#pragma once
// The commands and rules both windows run unchanged.

#include <functional>
#include <string>

#include "colour_word.h"
#include "dialogs.h"
#include "working_picture.h"

class QCheckBox;

namespace quintarel::window {

class Label;
class PictureView;
class RichEdit;

// The listing options as the check boxes show them now.
ListingOptions listingOptions(const QCheckBox& hexadecimal, const QCheckBox& sprite,
                              const QCheckBox& whiteTransparent, const QCheckBox& blackTransparent);

// The sprite box's click: the transparency options go with the sprite option.
// Ticked again, it enables them but leaves them unticked.
void applyOptionRule(const QCheckBox& spriteBox, QCheckBox& whiteTransparentBox,
                     QCheckBox& blackTransparentBox);

// What loading a picture changes in either window.
struct PictureControls {
    PictureView& view;
    RichEdit& textBox;
    Label& widthLabel;
    Label& heightLabel;
};

// The load command's work once a file name is chosen, run inside
// Form::command: loads the file into `picture` (a failure throws PlatformError
// and changes nothing), runs `applyLoadedRow` (the window's "picture loaded"
// availability row), empties the text box, takes the size and shows the
// picture and its size; tells `dialogs` where the picture came from.
// Returns the size taken.
PictureSize openPicture(const std::string& fileName, WorkingPicture& picture,
                        const PictureControls& controls, Dialogs& dialogs,
                        const std::function<void()>& applyLoadedRow);

// The save command's work, run inside Form::command: asks for a name, adds
// ".rtf" unless it ends so, writes the box's lines as an RTF document (an
// existing file is replaced only by a complete one) and empties the box.
// Returns false when the dialog was cancelled (nothing changed); the window
// then applies its "text saved" row when it returns true. A file that cannot
// be written throws PlatformError and leaves the box as it was.
bool saveText(Dialogs& dialogs, RichEdit& textBox);

}  // namespace quintarel::window
