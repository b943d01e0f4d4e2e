#pragma once
// The table a listing numbers the pixels against, and the highest slot it
// gives any pixel: the addend check needs it, since a table replaced by a
// fixed one can number pixels past the census's count.

#include <cstdint>

#include "colour_census.h"
#include "working_picture.h"

namespace quintarel {

// The highest slot any pixel of the scan is numbered by: in ColourTable's
// 256 usable slots, or with the fixed table in use in the fixed colours and
// the 0 slots the check sets after them (so an unlisted black counts as
// the slot after the fixed colours). Pixels found in no slot are left out;
// 0 when none is found. Throws PlatformError for an icon or metafile.
std::int32_t highestNumberedSlot(const WorkingPicture& picture, const PictureSize& size,
                                 const ColourTables& tables, bool fixedTableInUse);

}  // namespace quintarel
