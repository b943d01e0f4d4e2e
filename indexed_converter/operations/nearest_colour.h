#pragma once
// The nearest palette colour: distance is Euclidean in Oklab, a space where
// equal distances look about equally different, computed from the sRGB
// channels (red in the low byte). Ties go to the lower slot.

#include <cstdint>
#include <vector>

#include "working_picture.h"

namespace quintarel {

struct Oklab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// sRGB channels made linear, then the Oklab matrices.
Oklab oklabOf(PixelColour colour);

double squaredDistance(const Oklab& x, const Oklab& y);

// The index (0 for the first) of the colour of `palette` nearest to
// `target`; the lowest index among equally near ones. `palette` is not empty.
std::size_t nearestIndex(const std::vector<Oklab>& palette, const Oklab& target);

struct Moved {
    std::int64_t pixels = 0;
    std::int64_t colours = 0;  // distinct colours that were not in the palette
};

// Every pixel of the scan whose colour is not among `palette`'s becomes the
// nearest opaque palette colour. ClearPixel, the transparent slot, is no
// colour: an opaque pixel never becomes it, and a transparent pixel stays
// transparent (a palette without that slot, or without any opaque colour,
// leaves the pixels it cannot take as they are, for the caller to refuse).
// Throws PlatformError for an icon or metafile.
Moved moveToNearest(WorkingPicture& picture, const PictureSize& size,
                    const std::vector<PixelColour>& palette);

}  // namespace quintarel
