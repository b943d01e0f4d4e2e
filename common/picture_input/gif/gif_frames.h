#pragma once
// GIF pictures through giflib: every frame, interlaced or not, drawn with its
// local colour table or the global one, its transparent index read as alpha
// 0, and composed on the logical screen by the disposal methods of the
// graphic control extensions (1 and 0 leave a frame in place, 2 clears its
// rectangle, 3 puts back what was under it). The screen starts clear.

#include <memory>

#include "picture_frames.h"
#include "png_reader.h"

namespace quintarel {

// Reads the header and checks the screen's size against MaxPictureSide and
// MaxPicturePixels before any pixel memory is taken. Each frame is checked
// before it is drawn: inside the screen, not empty, with a colour table, at
// most MaxFrames of them. Throws PlatformError.
std::unique_ptr<FrameSource> openGif(ReadBytes read);

// The first frame: a still GIF's picture. Throws PlatformError.
WorkingPicture readGif(ReadBytes read, AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
