// A listing read back into its picture, written only when the whole listing
// has been read. The listing is read in pieces, the picture written in pieces.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>

#include "bmp_writer.h"
#include "command_support.h"
#include "commands.h"
#include "file_source.h"
#include "file_writer.h"
#include "listing_bytes.h"
#include "listing_reader.h"
#include "messages.h"
#include "platform_error.h"
#include "png_writer.h"
#include "readable_file.h"

namespace quintarel::cli {

namespace {

// The PNG writer makes one colour transparent. No pixel of a listing has
// this one: every channel read back is a multiple of 8.
constexpr PixelColour TransparentKey = 0x000001;

// The listing from a file, or from standard input for "-", read in pieces.
ListingPicture readListingNamed(const std::string& name, const ListingReadOptions& options) {
    if (name == "-") {
        SpooledStream bytes(std::cin);
        return readListing(bytes, options);
    }
    checkReadable(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(name, error)) {
        FileSource file(name);
        SourceBytes bytes(file);
        return readListing(bytes, options);
    }
    std::ifstream file(name, std::ios::binary);  // a pipe or a device
    if (!file) throw PlatformError(messages::CannotOpen, name);
    SpooledStream bytes(file);
    return readListing(bytes, options);
}

}  // namespace

int runDecode(const DecodeRequest& request, std::ostream&, std::ostream& err) {
    if (refuseOutputOverInput(err, readFrom(request.listing), {request.output}, request.language))
        return 1;
    try {
        // A word 0 of sprite data goes straight into the picture as the
        // transparent colour: there is no second copy of the pixels.
        ListingReadOptions options;
        options.spriteData = request.transparent;
        options.transparentFlags = false;
        if (request.transparent) options.transparentColour = TransparentKey;
        const ListingPicture listing = readListingNamed(request.listing, options);
        ReplacingFile file(request.output);  // in pieces: the file is never held whole
        const auto write = [&](std::string_view bytes) { file.write(bytes); };
        if (request.format == PictureFormat::Bmp)
            writeBmp24(listing.picture, write);
        else
            writePng(
                listing.picture,
                request.transparent ? std::optional<PixelColour>(TransparentKey) : std::nullopt,
                write);
        file.commit();
        return 0;
    } catch (...) {
        return reportFailure(err, request.listing, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
