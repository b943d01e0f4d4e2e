#pragma once
// The picture view: the working picture at its natural size from the view's
// top-left corner, never stretched; the view takes the picture's size and
// lies beneath every other control.

#include <QImage>
#include <QWidget>

#include "working_picture.h"

namespace quintarel::window {

// Part of a bitmap as an image of its own. The core keeps 0x00BBGGRR words,
// which on a little-endian machine are the bytes R, G, B, 0 of
// Format_RGBX8888, except that Qt takes the zero fourth byte as alpha when
// it draws onto a surface with an alpha channel: the copy sets it opaque.
QImage bitmapImage(const WorkingPicture& picture, QRect part);

// The picture as it is shown, as an image of its own: a bitmap, an icon
// decoded by Qt's icon reader from the file's bytes, a metafile as a white
// area of its natural size. Null for no picture or an icon Qt cannot read.
QImage pictureImage(const WorkingPicture& picture);
// The same, shrunk in proportion to fit within `box` when it is larger (to no
// less than a pixel a side); smaller pictures keep their size. A metafile's
// white area is made at the shrunk size, so that what its header claims
// costs nothing, as in the view, which draws only what is exposed.
QImage pictureImage(const WorkingPicture& picture, QSize box);

class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows `picture`, which the window owns and keeps alive, and takes its
    // natural size. Called again after the window loaded a new picture into it.
    void showPicture(const WorkingPicture* picture);
    // Draws again after a command changed pixels.
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const WorkingPicture* picture_ = nullptr;
    QImage icon_;  // decoded once per picture
};

}  // namespace quintarel::window
