#pragma once
// The frames of an animation, each composed as a viewer shows it on the
// animation's screen, handed out one at a time: an animation of many frames
// costs one screen, not all of them.

#include <cstdint>

#include "transparent_as.h"
#include "working_picture.h"

namespace quintarel {

struct FrameFacts {
    std::int32_t delayMs = 0;  // how long the frame is shown
};

class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // The screen every frame is composed on.
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // The next frame, composed into `frame` (the screen's size) with its alpha
    // read as `transparentAs` says; with `frame` null only its facts are read
    // and checked (a survey: draw every frame or none, since each frame is
    // composed on the ones before). False after the last frame. Throws PlatformError.
    virtual bool next(WorkingPicture* frame, AlphaRule transparentAs, FrameFacts& facts) = 0;
};

}  // namespace quintarel
