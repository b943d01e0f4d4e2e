// Fuzz target for the picture readers and the listings of what they load. The
// first byte picks the file kind (bmp, ico, emf, wmf) with its low two bits
// and the listing options with the others; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "census_levels.h"
#include "colour_census.h"
#include "direct_listing.h"
#include "indexed_listing.h"
#include "listing_round_trip.h"
#include "picture_loader.h"
#include "text_box_lines.h"

namespace {

using namespace quintarel;

constexpr PictureKind KindByFirstByte[] = {PictureKind::Bitmap, PictureKind::Icon,
                                           PictureKind::Metafile, PictureKind::Metafile};

// Listings of bigger pictures take too long for a fuzzer's run.
constexpr std::size_t MaxListedPixels = std::size_t{1} << 18;

// The same file must give the same pixels, each with its top byte clear.
void checkBitmap(const WorkingPicture& picture, std::span<const std::uint8_t> file) {
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    const WorkingPicture again = decodePicture(PictureKind::Bitmap, file);
    const std::uint32_t* a = picture.pixelData();
    const std::uint32_t* b = again.pixelData();
    for (std::size_t i = 0; i < count; ++i)
        if (a[i] != b[i] || (a[i] >> 24) != 0) std::abort();
}

ListingOptions optionsFrom(std::uint8_t bits) {
    ListingOptions options;
    options.hexadecimal = (bits & 1) == 0;
    options.sprite = (bits & 2) == 0;
    options.whiteTransparent = (bits & 4) != 0;
    options.blackTransparent = (bits & 8) != 0;
    return options;
}

// Both listings of the loaded bitmap. The indexed one follows a census that
// fits, so every pixel's colour is in the table; the census of the picture as
// it is must agree with the one counted at every level.
void listBitmap(const WorkingPicture& picture, const ListingOptions& options) {
    const PictureSize size = takeSize(picture);
    if (static_cast<std::size_t>(size.PictureWidth) * static_cast<std::size_t>(size.PictureHeight) >
        MaxListedPixels)
        return;
    TextBoxLines lines(Unlimited);
    if (checkDirectListing(size, options) == DirectCheck::Ok) {
        writeDirectListing(picture, size, options, lines);
        if (lines.lineCount() == 0) std::abort();
    }

    ColourTables tables;
    const CensusResult census = takeCensus(picture, size, tables);
    const LevelCensus unreduced = censusAtEveryLevel(picture, size)[0];
    if (unreduced.count != tables.ColourCount || unreduced.result.outcome != census.outcome ||
        unreduced.result.column != census.column || unreduced.result.row != census.row)
        std::abort();
    if (census.outcome != CensusOutcome::Success) return;
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{options, "0", countText, false};
    lines.clear();
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (check.outcome != IndexedCheck::Ok) return;
    if (writeIndexedListing(picture, size, input, check, tables, lines).outcome !=
        IndexedOutcome::Ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const PictureKind kind = KindByFirstByte[data[0] % 4];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    try {
        const WorkingPicture picture = decodePicture(kind, file);
        if (picture.kind() != kind) std::abort();
        if (kind == PictureKind::Bitmap) {
            checkBitmap(picture, file);
            listBitmap(picture, optionsFrom(static_cast<std::uint8_t>(data[0] >> 2)));
        }
        quintarel::fuzzing::checkListingRoundTrip(picture);
    } catch (const PlatformError&) {
        // Every bad file ends here, with one of the load messages.
    }
    return 0;
}
