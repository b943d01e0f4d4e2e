/*
 * Widens a bitmap by copying each row into a wider buffer and filling the new right-hand columns
 * with ClearPixel.
 */
#include "sprite_padding.h"

#include <algorithm>

namespace quintarel {

WorkingPicture padToSpriteWidth(const WorkingPicture& picture) {
    const std::uint32_t* from = picture.pixelData();
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    // A width that fits returns a copy of the picture as it is.
    if (width % 8 == 0) return picture;
    // Rounds up to a multiple of 8, for example width 9 to (9 + 7) / 8 * 8 = 16, and width 16
    // stays 16.
    const std::size_t padded = (width + 7) / 8 * 8;
    PixelBuffer pixels(padded * height);
    for (std::size_t row = 0; row < height; ++row) {
        std::uint32_t* to = pixels.data() + row * padded;
        std::copy(from + row * width, from + (row + 1) * width, to);
        std::fill(to + width, to + padded, static_cast<std::uint32_t>(ClearPixel));
    }
    return WorkingPicture::bitmap(static_cast<std::int32_t>(padded), picture.height(),
                                  std::move(pixels));
}

}  // namespace quintarel
