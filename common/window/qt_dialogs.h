#pragma once
// The real dialogs: Qt's own (non-native) file dialogs, so that the open
// dialog can show its preview and no desktop dialog takes their place, and
// plain message boxes.

#include <QFileDialog>
#include <QPointer>

#include "dialogs.h"

class QLabel;

namespace quintarel::window {

// The picture open dialog: the five picture filters, the first preselected,
// and a preview of the selected file beside the file list. A typed name is
// accepted whether or not the file exists; loading reports a missing file.
class OpenPictureDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit OpenPictureDialog(QWidget* parent = nullptr);

    // What the preview shows now: the scaled picture (null when the selection
    // is no picture) and its natural size as text.
    QPixmap previewPixmap() const;
    QString previewCaption() const;

  public slots:
    void showPreview(const QString& fileName);

  private slots:
    void usePatternsOf(const QString& filter);

  private:
    QLabel* picture_;
    QLabel* caption_;
};

// The save dialog: the one RTF filter, no default suffix, no question before
// replacing a file (the window replaces it safely), no read-only box.
class SaveTextDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit SaveTextDialog(QWidget* parent = nullptr);
};

class QtDialogs : public Dialogs {
  public:
    // The boxes and dialogs are modal over `owner`.
    explicit QtDialogs(QWidget* owner);
    ~QtDialogs() override;

    std::optional<std::string> openPicture() override;
    std::optional<std::string> saveText() override;
    void messageBox(std::string_view text, std::string_view caption) override;
    void errorBox(std::string_view title, std::string_view message) override;

    // Made on first use and kept, so that each remembers its folder.
    OpenPictureDialog& OpenPictureDialog1();
    SaveTextDialog& SaveDialog1();

  private:
    QWidget* owner_;
    QPointer<OpenPictureDialog> open_;
    QPointer<SaveTextDialog> save_;
};

}  // namespace quintarel::window
