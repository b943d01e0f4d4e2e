/*
 * Composes frames on a screen of packed pixels. begin applies the previous frame's disposal and
 * saves what a PutBack frame covers, the caller draws through row, and composed copies the screen
 * out through an alpha rule.
 */
#include "frame_screen.h"

#include <algorithm>

namespace quintarel {

void FrameScreen::begin(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height, Disposal disposal) {
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Zero-filled on first use, so the screen starts clear with alpha 0.
    if (screen_.empty()) {
        growLarge(screen_, pixels);
        screen_.resize(pixels, 0);
    }
    // Disposal comes before saving, so a PutBack frame restores the screen as it stood when this
    // frame began.
    dispose();  // the frame before, now that it has been shown
    last_ = {left, top, width, height, disposal};
    if (disposal == Disposal::PutBack) {
        under_.clear();
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint32_t* from = row(top + y) + left;
            under_.insert(under_.end(), from, from + width);
        }
    }
}

void FrameScreen::dispose() {
    if (last_.disposal == Disposal::Clear) {
        for (std::int32_t y = 0; y < last_.height; ++y)
            std::fill_n(row(last_.top + y) + last_.left, last_.width, 0u);
    } else if (last_.disposal == Disposal::PutBack) {
        for (std::int32_t y = 0; y < last_.height; ++y)
            std::copy_n(under_.data() + static_cast<std::size_t>(y) * last_.width, last_.width,
                        row(last_.top + y) + last_.left);
    }
    // Reset to an empty Keep, so a second dispose does nothing.
    last_ = {};
}

WorkingPicture FrameScreen::composed(AlphaRule transparentAs) const {
    PixelBuffer pixels;
    growLarge(pixels, screen_.size());
    pixels.resize(screen_.size());
    for (std::size_t i = 0; i < screen_.size(); ++i)
        pixels[i] = transparentAs.pixel(screen_[i] & 0xFFFFFFu, screen_[i] >> 24);
    return WorkingPicture::bitmap(width_, height_, std::move(pixels));
}

}  // namespace quintarel
