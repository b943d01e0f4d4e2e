/*
 * Checks that PictureView takes the natural size of whatever picture it is given and draws it: a 2
 * x 2 bitmap, a 16-pixel icon and a metafile, which is drawn as a plain white area. A second case
 * writes a pixel into a bitmap that is already shown and checks that it appears once refresh is
 * called.
 */
#include "picture_view.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, PictureViewDrawsEachKindAtItsNaturalSize) {
    QWidget window;
    window.resize(400, 300);
    // The grey background differs from the metafile's white, so the white corner pixels checked
    // below come from the view and not from its parent.
    window.setStyleSheet("background: rgb(192, 192, 192)");
    PictureView view(&window);
    // The view starts larger than any picture here, so each size check shows that showPicture
    // resized it down to the picture.
    view.setGeometry(0, 0, 320, 224);

    // Every channel distinct, so that a swapped order shows.
    const WorkingPicture bitmap =
        bitmapFromRows({{rgb(0x102030), rgb(0xFF0000)}, {rgb(0x00FF00), rgb(0x0000FF)}});
    view.showPicture(&bitmap);
    EXPECT_EQ(view.size(), QSize(2, 2));
    QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(drawn.pixelColor(1, 0), QColor(0xFF, 0, 0));
    EXPECT_EQ(drawn.pixelColor(0, 1), QColor(0, 0xFF, 0));
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(0, 0, 0xFF));

    const auto iconBytes = iconFile(16, Red);
    const WorkingPicture icon = WorkingPicture::icon(16, 16, iconBytes);
    view.showPicture(&icon);
    EXPECT_EQ(view.size(), QSize(16, 16));
    EXPECT_EQ(view.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

    // Only the claimed 30 x 10 size and no metafile bytes are given, so the check covers just the
    // size and the white fill, not any drawing records.
    const WorkingPicture metafile = WorkingPicture::metafile(30, 10, {});
    view.showPicture(&metafile);
    EXPECT_EQ(view.size(), QSize(30, 10));
    drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(29, 9), QColor(Qt::white));
}

TEST_F(WindowPieces, PictureViewShowsPixelsWrittenByACommand) {
    WorkingPicture bitmap = filledBitmap(4, 4, Black);
    PictureView view;
    view.showPicture(&bitmap);
    bitmap.writePixel(2, 1, White);
    // The write goes into the picture itself; the view draws it only after refresh.
    view.refresh();
    EXPECT_EQ(view.grab().toImage().pixelColor(2, 1), QColor(Qt::white));
}

}  // namespace
}  // namespace quintarel::window
