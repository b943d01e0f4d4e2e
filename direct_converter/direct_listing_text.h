#pragma once
// The direct listing for a file or standard output: the same bytes as
// writeDirectListing through a StreamingLineSink, with the pixel lines laid
// out whole from tables of number texts, on two threads for a large picture.

#include "colour_word.h"
#include "listing_target.h"
#include "working_picture.h"

namespace quintarel {

// After checkDirectListing passed. Throws PlatformError as writeDirectListing does.
void writeDirectListingText(const WorkingPicture& picture, const PictureSize& size,
                            const ListingOptions& options, const ListingTarget& target);

}  // namespace quintarel
