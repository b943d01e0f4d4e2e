/*
 * Turns a working picture into images and paints it in a widget. bitmapImage copies a rectangle of
 * the core's pixel words into an opaque image; pictureImage picks by kind, and its boxed form
 * shrinks the result. PictureView holds a pointer to the window's picture, decodes an icon once in
 * showPicture, and repaints from that pointer.
 */
#include "picture_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <bit>

namespace quintarel::window {

static_assert(std::endian::native == std::endian::little,
              "0x00BBGGRR words are drawn as the bytes R, G, B, X");

QImage bitmapImage(const WorkingPicture& picture, QRect part) {
    // Clipping first keeps the row reads inside the picture: a part at (-5,0) sized 20x10 on a
    // 10-wide picture becomes (0,0) sized 10x10.
    part &= QRect(0, 0, picture.width(), picture.height());
    if (picture.kind() != PictureKind::Bitmap || part.isEmpty()) return {};
    QImage image(part.size(), QImage::Format_RGBX8888);
    const std::uint32_t* pixels = picture.pixelData();
    const auto width = static_cast<std::size_t>(picture.width());
    for (int y = 0; y < part.height(); ++y) {
        const std::uint32_t* from =
            pixels + static_cast<std::size_t>(part.y() + y) * width + part.x();
        auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        // On a little-endian machine the top byte of each word is the fourth byte, so this makes
        // it opaque and leaves R, G, B as they are.
        for (int x = 0; x < part.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
    return image;
}

namespace {

QImage decodeIcon(const WorkingPicture& picture) {
    const auto& bytes = picture.fileBytes();
    // Qt's ICO reader takes the whole file as it was read; an icon it cannot read gives a null
    // image.
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()), "ICO");
}

QImage whiteArea(QSize size) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QSize naturalSize(const WorkingPicture& picture) { return {picture.width(), picture.height()}; }

// `natural` shrunk in proportion to fit within `box`, as QImage::scaled does.
QSize fitted(QSize natural, QSize box) {
    // A picture that already fits comes back unchanged and is never enlarged: 400x200 in 160x160
    // gives 160x80, and 1000x1 gives 160x0, which is raised to 160x1.
    if (natural.width() <= box.width() && natural.height() <= box.height()) return natural;
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

QImage pictureImage(const WorkingPicture& picture) {
    switch (picture.kind()) {
        case PictureKind::Bitmap:
            return bitmapImage(picture, QRect(0, 0, picture.width(), picture.height()));
        case PictureKind::Icon:
            return decodeIcon(picture);
        case PictureKind::Metafile:
            return whiteArea(naturalSize(picture));
        case PictureKind::None:
            break;
    }
    return {};
}

QImage pictureImage(const WorkingPicture& picture, QSize box) {
    // A metafile never gets a full-size image; its white area is made directly at the fitted size.
    if (picture.kind() == PictureKind::Metafile) {
        const QSize natural = naturalSize(picture);
        return natural.isEmpty() ? QImage() : whiteArea(fitted(natural, box));
    }
    QImage image = pictureImage(picture);
    const QSize size = fitted(image.size(), box);
    // A null image is 0x0, which already fits, so it comes back null without scaling.
    if (image.isNull() || size == image.size()) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Without a picture the window's own background shows through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void PictureView::showPicture(const WorkingPicture* picture) {
    picture_ = picture;
    // Any other picture clears an icon decoded for an earlier one.
    icon_ = picture && picture->kind() == PictureKind::Icon ? decodeIcon(*picture) : QImage();
    // A null picture, or one of kind None, leaves the view's size as it was.
    if (picture && picture->kind() != PictureKind::None)
        resize(picture->width(), picture->height());
    update();
}

void PictureView::refresh() { update(); }

void PictureView::paintEvent(QPaintEvent* event) {
    if (!picture_) return;
    QPainter painter(this);
    const QRect natural(0, 0, picture_->width(), picture_->height());
    switch (picture_->kind()) {
        case PictureKind::Bitmap: {
            // Only the exposed part, straight from the picture's pixels: a
            // large picture reaches far beyond the window.
            const QRect exposed = event->rect() & natural;
            if (!exposed.isEmpty())
                painter.drawImage(exposed.topLeft(), bitmapImage(*picture_, exposed));
            break;
        }
        case PictureKind::Icon:
            // drawImage into the natural rectangle scales the icon when Qt's decoded size differs
            // from it.
            if (!icon_.isNull()) painter.drawImage(natural, icon_);
            break;
        case PictureKind::Metafile:
            painter.fillRect(natural, Qt::white);
            break;
        case PictureKind::None:
            break;
    }
}

}  // namespace quintarel::window
