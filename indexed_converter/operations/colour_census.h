#pragma once
// The colour census: the distinct colours of the picture, at most 256, in
// the order they are first met; and the fixed table, a kept copy of a
// census so that later pictures are numbered against the same colours.

#include <cstdint>

#include "colour_slots.h"
#include "working_picture.h"

namespace quintarel {

// Velorin's working values. They start at zero and are never cleared,
// not even by loading another picture.
struct ColourTables {
    ColourSlots ColourTable;
    std::int32_t ColourCount = 0;  // set only by the census: 1 to 257
    ColourSlots FixedColourTable;
    std::int32_t FixedColourCount = 0;
};

// More than this many colours ends the census.
inline constexpr std::int32_t MaxColours = 256;

enum class CensusOutcome { Success, Overflow };

struct CensusResult {
    CensusOutcome outcome = CensusOutcome::Success;
    // On overflow, the pixel where the 257th colour was met; otherwise -1.
    std::int32_t column = -1;
    std::int32_t row = -1;
};

// Slot 1 takes the colour at column 1, row 1 (-1 when that lies outside),
// then every further colour in scan order. Throws PlatformError for an icon
// or metafile at its first pixel, leaving the tables as they were.
CensusResult takeCensus(const WorkingPicture& picture, const PictureSize& size,
                        ColourTables& tables);

// Copies slots 1 to ColourCount into the fixed table and takes the count;
// fixed slots above it keep what they held.
void fixColourTable(ColourTables& tables);

}  // namespace quintarel
