/*
 * Runs the check, then asks the caller for its sink only when the listing will go ahead, then
 * writes into that sink.
 */
#include "window_listing.h"

#include "direct_listing.h"

namespace quintarel::controls::calbrey {

ListingCommand runListingCommand(const WorkingPicture& picture, const PictureSize& size,
                                 const ListingOptions& options,
                                 const std::function<LineSink&()>& begin) {
    // Only a size failure refuses.
    if (checkDirectListing(size, options) == DirectCheck::Size) return ListingCommand::Refused;
    writeDirectListing(picture, size, options, begin());
    return ListingCommand::Listed;
}

}  // namespace quintarel::controls::calbrey
