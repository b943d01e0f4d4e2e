#pragma once
// The colour census after each reduction, every level counted in one pass
// over the pixels and without a reduced copy of the picture: what a picture
// would need to be reduced to before it can be listed.

#include <array>
#include <cstdint>
#include <optional>

#include "colour_census.h"
#include "colour_reduction.h"
#include "working_picture.h"

namespace quintarel {

// The levels, finest first: the picture as it is, then each reduction.
inline constexpr std::array<std::optional<Reduction>, 5> CensusLevels = {
    std::nullopt, Reduction::To32768, Reduction::To4096, Reduction::To512, Reduction::To64};

struct LevelCensus {
    CensusResult result;     // as takeCensus reports it
    std::int32_t count = 0;  // ColourCount afterwards: 1 to 257
};

// For each level, what takeCensus on fresh tables would give after that
// reduction of the scan. Throws PlatformError for an icon or metafile.
std::array<LevelCensus, CensusLevels.size()> censusAtEveryLevel(const WorkingPicture& picture,
                                                                const PictureSize& size);

}  // namespace quintarel
