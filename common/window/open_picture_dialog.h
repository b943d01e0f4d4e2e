#pragma once
// The picture open dialog: the five picture filters, the first
// preselected, and a preview of the selected file beside the file list.

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <cstdint>

#include "file_dialog.h"

class QLabel;

namespace quintarel::window {

// A typed name is accepted whether or not the file exists; loading reports a
// missing file.
class OpenPictureDialog : public FileDialog {
    Q_OBJECT
  public:
    explicit OpenPictureDialog(QWidget* parent = nullptr);
    ~OpenPictureDialog() override;

    // What the preview shows now: the scaled picture (null when the selection
    // is no picture) and its natural size as text.
    QPixmap previewPixmap() const;
    QString previewCaption() const;
    // Whether a preview is still being made.
    bool previewPending() const;

  public slots:
    // The preview is decoded away from the dialog's thread, so that the
    // dialog stays responsive over a folder of large pictures; a result whose
    // file is no longer selected is dropped.
    void showPreview(const QString& fileName);

  signals:
    void previewShown();

  private slots:
    void usePatternsOf(const QString& filter);

  private:
    void take(std::uint64_t selection, const QImage& image, const QString& caption);

    QLabel* picture_;
    QLabel* caption_;
    QThreadPool decoder_;
    std::uint64_t selection_ = 0;  // counts the selections; a preview belongs to one
    std::uint64_t shown_ = 0;      // the selection the preview shows
};

}  // namespace quintarel::window
