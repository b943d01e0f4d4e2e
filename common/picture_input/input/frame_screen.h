#pragma once

#include <cstdint>
#include <vector>

#include "large_buffer.h"
#include "transparent_as.h"
#include "working_picture.h"

namespace quintarel {

// The screen an animation's frames are composed on, as a viewer shows them:
// each frame drawn into its rectangle over what the frames before left, and
// disposed of as it asks once the next one comes. One screen, however many
// frames: memory is taken when the first frame is drawn.
class FrameScreen {
  public:
    // What becomes of a frame's rectangle once it has been shown.
    enum class Disposal { Keep, Clear, PutBack };

    void setSize(std::int32_t width, std::int32_t height) {
        width_ = width;
        height_ = height;
    }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // Disposes of the frame before, then keeps what a PutBack frame will cover.
    // The rectangle must lie on the screen (the readers check it first).
    void begin(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               Disposal disposal);
    std::uint32_t* row(std::int32_t y) {
        return screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    // The screen as a picture: 0xAABBGGRR pixels, read by the alpha rule.
    WorkingPicture composed(AlphaRule transparentAs) const;

  private:
    void dispose();

    struct Drawn {
        std::int32_t left = 0, top = 0, width = 0, height = 0;
        Disposal disposal = Disposal::Keep;
    };
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PixelBuffer screen_;
    std::vector<std::uint32_t> under_;  // what a PutBack frame covers
    Drawn last_;
};

}  // namespace quintarel
