#pragma once
// What both file dialogs share: Qt's own (non-native) dialog, so that the open
// dialog can show its preview and no desktop dialog takes their place, modal
// over the whole application, wide enough for its columns and its side bar's
// places, and gone from the screen entirely once it closes.

#include <QFileDialog>

namespace quintarel::window {

class FileDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit FileDialog(QWidget* parent = nullptr);

  protected:
    // The side bar's column fits its longest place ("コンピュータ" in full).
    void showEvent(QShowEvent* event) override;

  public slots:
    // Closes the file name's suggestion list too. It is a window of its own:
    // left open, it would stay over the main window and take the next click.
    void done(int result) override;
};

}  // namespace quintarel::window
