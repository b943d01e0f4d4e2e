#pragma once
// The real dialogs and boxes: Qt's own file dialogs and plain message boxes.

#include <QPointer>

#include "dialogs.h"
#include "open_picture_dialog.h"
#include "remembered_folders.h"
#include "save_text_dialog.h"

namespace quintarel::window {

class QtDialogs : public Dialogs {
  public:
    // The boxes and dialogs are modal over `owner`.
    explicit QtDialogs(QWidget* owner);
    ~QtDialogs() override;

    std::optional<std::string> openPicture() override;
    std::optional<std::string> saveText() override;
    void pictureLoaded(std::string_view fileName) override;
    void messageBox(std::string_view text, std::string_view caption) override;
    void errorBox(std::string_view title, std::string_view message) override;
    UnsavedAnswer askToSaveBeforeClose(std::string_view title) override;

    // Made on first use and kept.
    OpenPictureDialog& openPictureDialog();
    SaveTextDialog& saveDialog();
    RememberedFolders& folders() { return folders_; }

  private:
    QWidget* owner_;
    QPointer<OpenPictureDialog> open_;
    QPointer<SaveTextDialog> save_;
    RememberedFolders folders_;
};

}  // namespace quintarel::window
