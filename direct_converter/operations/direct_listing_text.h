#pragma once
// The direct listing for a file or standard output: the same bytes as
// writeDirectListing through a StreamingLineSink, with the pixel lines laid
// out whole from tables of number texts, on two threads for a large picture.

#include "colour_word.h"
#include "listing_target.h"
#include "row_source.h"
#include "working_picture.h"

namespace quintarel {

// After checkDirectListing passed. Throws PlatformError as writeDirectListing does.
void writeDirectListingText(const WorkingPicture& picture, const PictureSize& size,
                            const ListingOptions& options, const ListingTarget& target);

// The same bytes from a bitmap's rows, each read once, with no more than a
// few blocks of pixels held at a time: for a picture listed straight from
// its file. The size is the rows' own.
void writeDirectListingText(RowSource& rows, const ListingOptions& options,
                            const ListingTarget& target);

}  // namespace quintarel
