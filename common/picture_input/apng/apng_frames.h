#pragma once
// Animated PNG: the animation chunks (acTL, fcTL, fdAT) read around the PNG
// decoder. Each frame's data is handed to libpng as a PNG of the frame's own
// size (the file's header and palette chunks with the frame's IDAT), and the
// frame composed on the screen by its blending (source or over) after the
// disposal of the frame before it (none, clear to transparent black, or what
// was under it). The screen starts transparent black.

#include <memory>

#include "picture_frames.h"
#include "png_reader.h"

namespace quintarel {

// Reads the chunks up to the image data. None (nullptr) for a PNG without an
// animation control chunk before its image data: a still picture. The
// screen's size is checked against MaxPictureSide and MaxPicturePixels, the
// frame count against MaxFrames, before any pixel memory is taken; each frame
// is checked before it is drawn: its sequence numbers, inside the screen, not
// empty, with image data; after the last frame the file must end with no
// further frame. Throws PlatformError.
std::unique_ptr<FrameSource> openApng(ReadBytes read);

}  // namespace quintarel
