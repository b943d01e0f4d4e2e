#pragma once
// A shared palette as the whole table a listing is numbered against: the
// colour-table section lists every colour of it, the size line carries its
// count, and a pixel is found only among its colours.

#include <cstdint>
#include <vector>

#include "colour_census.h"
#include "working_picture.h"

namespace quintarel {

// Slots 1 to n hold `colours` (1 to 256 of them) and ColourCount is n. The
// usable slots after them hold -1, the colour read outside a picture, which
// no pixel of a scan over the picture's own size has: the listing's search
// of all 256 slots then finds nothing beyond the table, not even black.
ColourTables sharedTable(const std::vector<PixelColour>& colours);

// The colours in order with each repeat left out (its first slot kept).
std::vector<PixelColour> withoutRepeats(const std::vector<PixelColour>& colours);

}  // namespace quintarel
