#include <new>
#include <ostream>

#include "command_support.h"
#include "commands.h"
#include "direct_listing.h"
#include "direct_listing_text.h"
#include "listing_output.h"
#include "messages.h"
#include "picture_batch.h"
#include "picture_input.h"
#include "platform_error.h"

namespace quintarel::cli {

int runDirect(const DirectRequest& request, std::ostream& out, std::ostream& err) {
    const BatchOutputs& outputs = request.outputs;
    if (refuseOutputOverInput(err, request.pictures, batchOutputFiles(request.pictures, outputs),
                              request.language))
        return 1;
    const auto listOne = [&](const std::string& picture, const std::optional<std::string>& output,
                             std::ostream& to) -> std::optional<std::string> {
        const WorkingPicture loaded = loadAnyPicture(picture, request.transparentAs);
        const PictureSize size = takeSize(loaded);
        if (checkDirectListing(size, request.options) == DirectCheck::Size)
            return std::string(messages::SizeFailure.text.in(request.language));
        ListingOutput listing(output, to);
        writeDirectListingText(loaded, size, request.options, listing.target());
        listing.commit();
        return std::nullopt;
    };
    return runPictureBatch(request.pictures, outputs, request.language, listOne, out, err);
}

}  // namespace quintarel::cli
