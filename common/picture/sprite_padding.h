#pragma once
// Sprite data needs a width that is a multiple of 8: a sprite drawn at any
// other width is widened with transparent columns on the right.

#include "working_picture.h"

namespace quintarel {

// The bitmap widened to the next multiple of 8 pixels, the new columns
// ClearPixel; a bitmap whose width fits is returned as it is. Throws
// PlatformError for an icon or metafile, which has no pixels to widen.
WorkingPicture padToSpriteWidth(const WorkingPicture& picture);

}  // namespace quintarel
