// A listing read back into its picture, written only when the whole listing
// has been read.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>

#include "bmp_writer.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "listing_reader.h"
#include "listing_text_source.h"
#include "messages.h"
#include "platform_error.h"
#include "png_writer.h"
#include "readable_file.h"

namespace quintarel::cli {

namespace {

// The listing's bytes from a file, or from standard input for "-".
std::string readListingBytes(const std::string& name) {
    std::istream* in = &std::cin;
    std::ifstream file;
    std::size_t length = 0;  // known for a file: the text is held once, never grown
    if (name != "-") {
        checkReadable(name);
        file.open(name, std::ios::binary);
        if (!file) throw PlatformError(messages::CannotOpen, name);
        in = &file;
        std::error_code error;
        if (std::filesystem::is_regular_file(name, error))
            length = static_cast<std::size_t>(std::filesystem::file_size(name, error));
        if (error) length = 0;
    }
    return readListingText(*in, length);
}

// The PNG writer makes one colour transparent. No pixel of a listing has
// this one: every channel read back is a multiple of 8.
constexpr PixelColour TransparentKey = 0x000001;

// The picture with its transparent pixels in the key colour.
WorkingPicture withTransparency(const ListingPicture& listing) {
    WorkingPicture picture = listing.picture;
    std::uint32_t* pixel = picture.pixelData();
    for (std::size_t i = 0; i < listing.transparent.size(); ++i)
        if (listing.transparent[i]) pixel[i] = TransparentKey;
    return picture;
}

}  // namespace

int runDecode(const DecodeRequest& request, std::ostream&, std::ostream& err) {
    if (refuseOutputOverInput(err, readFrom(request.listing), {request.output}, request.language))
        return 1;
    try {
        const ListingPicture listing =
            readListing(readListingBytes(request.listing), request.transparent);
        if (request.format == PictureFormat::Bmp) {
            ReplacingFile file(request.output);  // in pieces: the file is never held whole
            writeBmp24(listing.picture, [&](std::string_view bytes) { file.write(bytes); });
            file.commit();
            return 0;
        }
        const auto bytes = encodePng(
            request.transparent ? withTransparency(listing) : listing.picture,
            request.transparent ? std::optional<PixelColour>(TransparentKey) : std::nullopt);
        writeFileReplacing(request.output,
                           {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        return 0;
    } catch (...) {
        return reportFailure(err, request.listing, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
