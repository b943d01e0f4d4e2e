#pragma once
// The listings fuzzed through the loader's pictures: whatever bitmap the
// loader accepts, both listings write and the listing reader must read back
// to the same pixels, the 32768-colour reduction of the picture. Aborts on
// any difference and on a listing that does not read back.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "colour_census.h"
#include "colour_reduction.h"
#include "direct_listing.h"
#include "indexed_listing.h"
#include "listing_reader.h"
#include "platform_error.h"
#include "rtf_writer.h"
#include "text_box_lines.h"
#include "working_picture.h"

namespace quintarel::fuzzing {

namespace detail {

// Larger pictures add time per input, not new paths through the listings.
inline constexpr std::int64_t MaxRoundTripPixels = 1 << 14;

inline bool samePixels(const WorkingPicture& a, const WorkingPicture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const std::size_t count =
        static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
    for (std::size_t i = 0; i < count; ++i)
        if (a.pixelData()[i] != b.pixelData()[i]) return false;
    return true;
}

inline void expectReadsBack(const TextBoxLines& lines, const WorkingPicture& expected,
                            bool alsoRtf) {
    try {
        if (!samePixels(readListing(lines.text()).picture, expected)) std::abort();
        if (alsoRtf && !samePixels(readListing(rtfDocument(lines.lines())).picture, expected))
            std::abort();
    } catch (const PlatformError&) {
        std::abort();  // a listing the programs wrote must read back
    }
}

}  // namespace detail

inline void checkListingRoundTrip(const WorkingPicture& picture) {
    if (picture.kind() != PictureKind::Bitmap ||
        std::int64_t{picture.width()} * picture.height() > detail::MaxRoundTripPixels)
        return;
    const PictureSize size = takeSize(picture);
    WorkingPicture expected = picture;
    reduceColours(expected, size, Reduction::To32768);

    for (const bool hexadecimal : {true, false})
        for (const bool sprite : {true, false}) {
            const ListingOptions options{hexadecimal, sprite};
            if (checkDirectListing(size, options) != DirectCheck::Ok) continue;
            TextBoxLines lines(Unlimited);
            writeDirectListing(picture, size, options, lines);
            detail::expectReadsBack(lines, expected, hexadecimal && sprite);
        }

    // The reduction and the addend vary with the picture: negative addends
    // run 8-digit numbers together with 2-digit ones.
    constexpr Reduction Reductions[] = {Reduction::To32768, Reduction::To4096, Reduction::To512,
                                        Reduction::To64};
    constexpr std::string_view Addends[] = {"0", "-1", "-300", "$10"};
    WorkingPicture listed = picture;
    reduceColours(listed, size, Reductions[static_cast<unsigned>(picture.width()) % 4]);
    WorkingPicture listedExpected = listed;
    reduceColours(listedExpected, size, Reduction::To32768);
    ColourTables tables;
    if (takeCensus(listed, size, tables).outcome != CensusOutcome::Success) return;
    const std::string countText = std::to_string(tables.ColourCount);
    const std::string_view addend = Addends[static_cast<unsigned>(picture.height()) % 4];
    for (const bool hexadecimal : {true, false}) {
        const IndexedListingInput input{
            {hexadecimal, size.PictureWidth % 8 == 0}, addend, countText, false};
        const IndexedCheckResult check = checkIndexedListing(size, input, tables);
        if (check.outcome != IndexedCheck::Ok) continue;
        TextBoxLines lines(Unlimited);
        if (writeIndexedListing(listed, size, input, check, tables, lines).outcome !=
            IndexedOutcome::Ok)
            std::abort();  // every colour is in the census
        detail::expectReadsBack(lines, listedExpected, !hexadecimal);
    }
}

}  // namespace quintarel::fuzzing
