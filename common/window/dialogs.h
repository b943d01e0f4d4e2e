#pragma once
// Everything a window shows modally goes through this interface, so that a
// test can stand in for the user. The real one is QtDialogs.

#include <optional>
#include <string>
#include <string_view>

namespace quintarel::window {

// The answer to the question asked before a window with unsaved text closes.
enum class UnsavedAnswer { Save, Discard, Cancel };

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The picture open dialog: the chosen file name, or nothing when cancelled.
    // A typed name that does not exist is returned as it is.
    virtual std::optional<std::string> openPicture() = 0;
    // The save dialog: the chosen file name, or nothing when cancelled.
    virtual std::optional<std::string> saveText() = 0;
    // A picture was loaded from `fileName` (chosen, dropped or named at
    // start): the dialogs may start from its folder.
    virtual void pictureLoaded(std::string_view fileName) { (void)fileName; }
    // The programs' own message box: modal, the text and caption, one OK
    // button, no icon.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;
    // The default error box: a stop icon, one OK button. The message is shown
    // as given (the caller has already added the closing period).
    virtual void errorBox(std::string_view title, std::string_view message) = 0;
    // Before a window closes with text not saved: save it, discard it, or do
    // not close. Escape or the frame's close button cancels.
    virtual UnsavedAnswer askToSaveBeforeClose(std::string_view title) = 0;
};

}  // namespace quintarel::window
