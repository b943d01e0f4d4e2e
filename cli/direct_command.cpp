#include <new>
#include <ostream>

#include "command_support.h"
#include "commands.h"
#include "direct_listing.h"
#include "listing_output.h"
#include "messages.h"
#include "picture_loader.h"
#include "platform_error.h"

namespace quintarel::cli {

int runDirect(const DirectRequest& request, std::ostream& out, std::ostream& err) {
    if (request.output &&
        refuseOutputOverInput(err, {request.picture}, {*request.output}, request.language))
        return 1;
    try {
        WorkingPicture picture;
        loadPicture(picture, request.picture);
        const PictureSize size = takeSize(picture);
        if (checkDirectListing(size, request.options) == DirectCheck::Size)
            return reportFailure(err, request.picture,
                                 messages::SizeFailure.text.in(request.language));
        ListingOutput listing(request.output, out);
        writeDirectListing(picture, size, request.options, listing.sink());
        listing.commit();
        return 0;
    } catch (const PlatformError& e) {
        return reportFailure(err, request.picture, e.message(request.language));
    } catch (const std::bad_alloc&) {
        return reportFailure(err, request.picture, messages::OutOfMemory.in(request.language));
    }
}

}  // namespace quintarel::cli
