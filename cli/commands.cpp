#include "commands.h"

#include <ostream>

#include "bmp_writer.h"
#include "direct_listing.h"
#include "file_writer.h"
#include "listing_output.h"
#include "messages.h"
#include "picture_loader.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

int fail(std::ostream& err, const std::string& picture, std::string_view message) {
    err << "quintarel: " << picture << ": " << message << '\n';
    return 1;
}

int runDirect(const DirectRequest& request, std::ostream& out, std::ostream& err) {
    try {
        WorkingPicture picture;
        loadPicture(picture, request.picture);
        const PictureSize size = takeSize(picture);
        if (checkDirectListing(size, request.options) == DirectCheck::Size)
            return fail(err, request.picture, messages::SizeFailure.text);
        TextBoxLines lines(Unlimited);
        writeDirectListing(picture, size, request.options, lines);
        deliverListing(lines, request.output, out);
        return 0;
    } catch (const PlatformError& e) {
        return fail(err, request.picture, e.message());
    }
}

int runExport(const ExportRequest& request, std::ostream&, std::ostream& err) {
    try {
        WorkingPicture picture;
        loadPicture(picture, request.picture);
        const auto bytes = encodeBmp24(picture);
        writeFileReplacing(request.output,
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return 0;
    } catch (const PlatformError& e) {
        return fail(err, request.picture, e.message());
    }
}

}  // namespace

int run(const Request& request, std::ostream& out, std::ostream& err) {
    if (const auto* r = std::get_if<DirectRequest>(&request)) return runDirect(*r, out, err);
    if (const auto* r = std::get_if<ExportRequest>(&request)) return runExport(*r, out, err);
    const auto& message = std::get<Message>(request);
    (message.status == 0 ? out : err) << message.text;
    return message.status;
}

}  // namespace quintarel::cli
