#pragma once
// The pixel that would stop the indexed listing, found before any line is
// written: a listing that goes out as it is made then never stops midway.

#include "colour_census.h"
#include "indexed_listing.h"
#include "working_picture.h"

namespace quintarel {

// The first pixel in scan order whose colour none of slots 1 to 256 of
// ColourTable holds, as writeIndexedListing would report it; Ok when there
// is none. Throws PlatformError for an icon or metafile, as the listing does.
IndexedListingResult findPixelNotInTable(const WorkingPicture& picture, const PictureSize& size,
                                         const ColourTables& tables);

}  // namespace quintarel
