#pragma once
// The colours of a picture that a shared table lacks, each with what an
// artist needs to find and mend it: the colour as stored in the file, what
// the reductions make of it, how many pixels have it and where the first is.

#include <cstdint>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "working_picture.h"

namespace quintarel {

struct MissingColour {
    PixelColour stored;   // as read from the file
    PixelColour reduced;  // after the reductions: the colour the table lacks
    std::int64_t pixels = 0;
    std::int32_t column = -1;  // the first pixel of it in scan order
    std::int32_t row = -1;

    friend bool operator==(const MissingColour&, const MissingColour&) = default;
};

// Every stored colour whose reduced colour none of slots 1 to ColourCount of
// ColourTable holds, in the order their first pixels come in the scan; none
// when the table holds every colour. `picture` is as loaded, before the
// reductions, which are applied here colour by colour. Throws PlatformError
// for an icon or metafile.
std::vector<MissingColour> findMissingColours(const WorkingPicture& picture,
                                              const PictureSize& size,
                                              const std::vector<Reduction>& reductions,
                                              const ColourTables& tables);

}  // namespace quintarel
