#pragma once
// Choosing the colours of a palette for the pixels counted: boxes of grid
// colours split where the split leaves the least squared error in Oklab
// (the box of most error first), each box's mean then refined by a few
// rounds of k-means, and the means put back on the grid.

#include <vector>

#include "colour_points.h"
#include "working_picture.h"

namespace quintarel::quantize {

// Up to `colours` minus the number of `fixed` colours, all on the grid,
// none among `fixed` and none twice, darkest first: with the fixed colours,
// the palette of at most `colours` that keeps the pixels counted looking as
// they did. The fixed colours take part as colours that do not move. The
// same points give the same colours, always.
std::vector<PixelColour> choosePalette(const ColourPoints& points, int colours,
                                       const std::vector<PixelColour>& fixed = {});

}  // namespace quintarel::quantize
