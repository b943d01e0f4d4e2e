/*
 * Builds working pictures. A bitmap owns its pixel buffer, while an icon or metafile keeps only
 * its size and its file's bytes, so pixel access on one of those throws.
 */
#include "working_picture.h"

#include <utility>

namespace quintarel {

WorkingPicture WorkingPicture::bitmap(std::int32_t width, std::int32_t height, PixelBuffer pixels) {
    WorkingPicture p;
    p.kind_ = PictureKind::Bitmap;
    p.width_ = width;
    p.height_ = height;
    p.pixels_ = std::move(pixels);
    // The buffer is padded with zeros or cut to exactly width * height, so indexed pixel access
    // stays inside it even when the caller gave a different count.
    p.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return p;
}

WorkingPicture WorkingPicture::bitmap(std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint32_t>& pixels) {
    // The vector is copied into a PixelBuffer and then sized by the overload above.
    return bitmap(width, height, PixelBuffer(pixels.begin(), pixels.end()));
}

WorkingPicture WorkingPicture::shownOnly(PictureKind kind, std::int32_t width, std::int32_t height,
                                         std::vector<std::uint8_t> fileBytes) {
    WorkingPicture p;
    p.kind_ = kind;
    p.width_ = width;
    p.height_ = height;
    p.fileBytes_ = std::move(fileBytes);
    return p;
}

WorkingPicture WorkingPicture::icon(std::int32_t width, std::int32_t height,
                                    std::vector<std::uint8_t> fileBytes) {
    return shownOnly(PictureKind::Icon, width, height, std::move(fileBytes));
}

WorkingPicture WorkingPicture::metafile(std::int32_t width, std::int32_t height,
                                        std::vector<std::uint8_t> fileBytes) {
    return shownOnly(PictureKind::Metafile, width, height, std::move(fileBytes));
}

}  // namespace quintarel
