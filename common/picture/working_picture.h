#pragma once
// The picture every command works on: a bitmap that is read and written one
// pixel at a time, or an icon or metafile that can only be shown.

#include <cstdint>
#include <vector>

#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

// Red in bits 0-7, green in 8-15, blue in 16-23, the top byte zero;
// -1 for a position outside the bitmap.
using PixelColour = std::int32_t;

enum class PictureKind { None, Bitmap, Icon, Metafile };

class WorkingPicture {
  public:
    WorkingPicture() = default;  // no picture yet: 0 x 0, reads give -1

    // Pixels row by row from the top-left, each 0x00BBGGRR; size width * height.
    static WorkingPicture bitmap(std::int32_t width, std::int32_t height, PixelBuffer pixels);
    // The same from an ordinary vector, copied: for pictures built in code.
    static WorkingPicture bitmap(std::int32_t width, std::int32_t height,
                                 const std::vector<std::uint32_t>& pixels);
    // Shown only; the file's bytes are kept so that a window can draw them.
    static WorkingPicture icon(std::int32_t width, std::int32_t height,
                               std::vector<std::uint8_t> fileBytes);
    static WorkingPicture metafile(std::int32_t width, std::int32_t height,
                                   std::vector<std::uint8_t> fileBytes);

    PictureKind kind() const { return kind_; }
    // The natural size: the size the view takes when it shows the picture unscaled.
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    PixelColour readPixel(std::int32_t column, std::int32_t row) const {
        requireBitmap();
        if (!inside(column, row)) return -1;
        return static_cast<PixelColour>(pixels_[index(column, row)]);
    }
    // A position outside the bitmap is ignored; the top byte is dropped.
    void writePixel(std::int32_t column, std::int32_t row, PixelColour colour) {
        requireBitmap();
        if (!inside(column, row)) return;
        pixels_[index(column, row)] = static_cast<std::uint32_t>(colour) & 0xFFFFFFu;
    }

    // Whole-buffer access for scans that cover the bitmap exactly and for drawing.
    // Throws like readPixel for an icon or metafile.
    const std::uint32_t* pixelData() const {
        requireBitmap();
        return pixels_.data();
    }
    std::uint32_t* pixelData() {
        requireBitmap();
        return pixels_.data();
    }

    const std::vector<std::uint8_t>& fileBytes() const { return fileBytes_; }

  private:
    static WorkingPicture shownOnly(PictureKind kind, std::int32_t width, std::int32_t height,
                                    std::vector<std::uint8_t> fileBytes);
    void requireBitmap() const {
        if (kind_ == PictureKind::Icon || kind_ == PictureKind::Metafile)
            throw PlatformError(messages::NotABitmap);
    }
    bool inside(std::int32_t column, std::int32_t row) const {
        return column >= 0 && row >= 0 && column < width_ && row < height_;
    }
    std::size_t index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(column);
    }

    PictureKind kind_ = PictureKind::None;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PixelBuffer pixels_;
    std::vector<std::uint8_t> fileBytes_;
};

// The size taken at load, which every later scan uses rather than the
// picture's own size. Both start at zero.
struct PictureSize {
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
};

inline PictureSize takeSize(const WorkingPicture& picture) {
    return {picture.width(), picture.height()};
}

// True when a scan of `size` visits exactly the bitmap's own pixels, in buffer
// order, so that a scan may walk the buffer instead of reading pixel by pixel.
inline bool scanCoversBitmap(const WorkingPicture& picture, const PictureSize& size) {
    return picture.kind() == PictureKind::Bitmap && size.PictureWidth == picture.width() &&
           size.PictureHeight == picture.height();
}

}  // namespace quintarel
