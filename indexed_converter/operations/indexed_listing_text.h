#pragma once
// The indexed listing for a file or standard output: the same bytes as
// writeIndexedListing through a StreamingLineSink, with each pixel's slot
// found through a table of every 15-bit colour and its number text taken
// from a table of the 256 possible ones.

#include <cstdint>

#include "indexed_listing.h"
#include "listing_target.h"

namespace quintarel {

// After checks that passed, as writeIndexedListing. A pixel that no usable
// slot holds ends it with that failure; what went out before is then of no
// use (the command line finds such a pixel before it starts).
IndexedListingResult writeIndexedListingText(const WorkingPicture& picture, const PictureSize& size,
                                             const IndexedListingInput& input,
                                             const IndexedCheckResult& passed,
                                             const ColourTables& tables,
                                             const ListingTarget& target);

// The same bytes from each pixel's slot less one, in scan order (as
// takeCensusOfRows keeps them), after a census of at most 256 colours into
// `tables` and checks that passed.
void writeIndexedListingText(const std::uint8_t* slots, const PictureSize& size,
                             const IndexedListingInput& input, const IndexedCheckResult& passed,
                             const ColourTables& tables, const ListingTarget& target);

}  // namespace quintarel
