// Every listing the programs write reads back to the picture it lists:
// both listings, both number forms, with and without the sprite flag, as
// text and as the saved RTF document.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "direct_listing.h"
#include "fixtures.h"
#include "indexed_listing.h"
#include "listing_reader.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "rtf_writer.h"
#include "sample_bitmaps.h"
#include "text_box_lines.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// The picture is taken by value, so the caller's copy is left as it was. Each reduction is applied
// in turn to the result of the one before.
WorkingPicture reduced(WorkingPicture picture, const std::vector<Reduction>& reductions) {
    for (const Reduction r : reductions) reduceColours(picture, takeSize(picture), r);
    return picture;
}

// The listing as plain text and as the RTF document that saving writes.
struct Documents {
    std::string text;
    std::string rtf;
};

Documents documentsOf(const TextBoxLines& lines) {
    // Both documents come from the same lines, so they must read back alike.
    return {lines.text(), rtfDocument(lines.lines())};
}

std::optional<Documents> directListing(const WorkingPicture& picture,
                                       const ListingOptions& options) {
    // A picture the direct check refuses gives no documents, which callers treat as a refusal.
    if (checkDirectListing(takeSize(picture), options) != DirectCheck::Ok) return std::nullopt;
    TextBoxLines lines(Unlimited);
    writeDirectListing(picture, takeSize(picture), options, lines);
    return documentsOf(lines);
}

// The census of `picture`, then its listing; with `palette`, numbered
// against that picture's census, fixed. None when the checks refuse it.
std::optional<Documents> indexedListing(const WorkingPicture& picture,
                                        const ListingOptions& options, std::string_view addendText,
                                        const WorkingPicture* palette = nullptr) {
    // The same tables are used for the palette census, which is then fixed, and then for the
    // picture's census, so the picture is numbered against the fixed slots.
    ColourTables tables;
    if (palette) {
        EXPECT_EQ(takeCensus(*palette, takeSize(*palette), tables).outcome, CensusOutcome::Success);
        fixColourTable(tables);
    }
    EXPECT_EQ(takeCensus(picture, takeSize(picture), tables).outcome, CensusOutcome::Success);
    // The count goes in as text, the way the command passes it, taken after the picture's census.
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{options, addendText, countText, palette != nullptr};
    // The check result is passed on to the writer, which uses it with the same input and tables.
    const IndexedCheckResult check = checkIndexedListing(takeSize(picture), input, tables);
    if (check.outcome != IndexedCheck::Ok) return std::nullopt;
    TextBoxLines lines(Unlimited);
    const auto result =
        writeIndexedListing(picture, takeSize(picture), input, check, tables, lines);
    EXPECT_EQ(result.outcome, IndexedOutcome::Ok);
    return documentsOf(lines);
}

// The first pixel that differs, or "" when none does.
std::string difference(const WorkingPicture& got, const WorkingPicture& expected) {
    // Sizes are compared first, so the pixel loop never reads past the smaller picture.
    if (got.width() != expected.width() || got.height() != expected.height())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height());
    const std::size_t count =
        static_cast<std::size_t>(got.width()) * static_cast<std::size_t>(got.height());
    for (std::size_t i = 0; i < count; ++i)
        if (got.pixelData()[i] != expected.pixelData()[i])
            return "pixel " + std::to_string(i) + ": " + std::to_string(got.pixelData()[i]) +
                   " for " + std::to_string(expected.pixelData()[i]);
    return "";
}

// Both documents read back to `expected`, with the kind and form they were written in.
void expectReadsBack(const Documents& listing, const WorkingPicture& expected, ListingKind kind,
                     const ListingOptions& options, const std::string& what) {
    // The two documents are told apart by address, to label the failure.
    for (const std::string* document : {&listing.text, &listing.rtf}) {
        const std::string where = what + (document == &listing.rtf ? " (RTF)" : " (text)");
        try {
            const ListingPicture got = readListing(*document);
            EXPECT_EQ(difference(got.picture, expected), "") << where;
            EXPECT_EQ(got.kind, kind) << where;
            EXPECT_EQ(got.hexadecimal, options.hexadecimal) << where;
            EXPECT_EQ(got.sprite, options.sprite) << where;
            // None of these options asks for transparency, so no pixel should come back
            // transparent.
            EXPECT_TRUE(got.transparent.empty()) << where;
        } catch (const PlatformError& e) {
            // A read that throws counts as a failure, and the text listing is printed with it.
            ADD_FAILURE() << where << ": " << e.message(messages::Language::English) << "\n"
                          << listing.text;
        }
    }
}

std::vector<ListingOptions> colourKeepingOptions(const WorkingPicture& picture) {
    std::vector<ListingOptions> out;
    // This gives four option sets when the width is a multiple of 8, and two otherwise, since a
    // sprite listing needs that width.
    for (bool hexadecimal : {true, false})
        for (bool sprite : {true, false})
            if (!sprite || picture.width() % 8 == 0) out.push_back({hexadecimal, sprite});
    return out;
}

std::string describe(const std::string& name, const ListingOptions& o) {
    return name + (o.hexadecimal ? " hex" : " decimal") + (o.sprite ? " sprite" : "");
}

struct Loaded {
    std::string name;
    WorkingPicture picture;
};

std::vector<Loaded> loadedSamples() {
    std::vector<Loaded> out;
    for (const auto& sample : sampleBitmaps())
        out.push_back({sample.name, decodePicture(PictureKind::Bitmap, sample.file)});
    return out;
}

TEST(ListingRoundTrip, DirectListingOfEverySample) {
    for (const auto& [name, picture] : loadedSamples()) {
        // Reading back gives the 32768-colour form, so the expected picture has that reduction.
        const WorkingPicture expected = reduced(picture, {Reduction::To32768});
        for (const auto& options : colourKeepingOptions(picture)) {
            const auto listing = directListing(picture, options);
            ASSERT_TRUE(listing) << describe(name, options);
            expectReadsBack(*listing, expected, ListingKind::Direct, options,
                            "direct " + describe(name, options));
        }
    }
}

TEST(ListingRoundTrip, IndexedListingOfEverySampleAfterEachReductionAndAddend) {
    const Reduction reductions[] = {Reduction::To32768, Reduction::To4096, Reduction::To512,
                                    Reduction::To64};
    // Negative addends take 8 hexadecimal digits, run together with the
    // 2-digit numbers; "-300" makes every number negative.
    const std::string_view addends[] = {"0", "7", " 5", "$A", "-1", "-300"};
    for (const auto& [name, picture] : loadedSamples())
        for (const Reduction reduction : reductions) {
            const WorkingPicture listed = reduced(picture, {reduction});
            // The listed picture, after its own reduction, reads back in the 32768-colour form, so
            // that is applied on top.
            const WorkingPicture expected = reduced(listed, {Reduction::To32768});
            for (const auto& options : colourKeepingOptions(picture))
                for (const auto addend : addends) {
                    const std::string what = "indexed " + describe(name, options) + " reduction " +
                                             std::to_string(static_cast<int>(reduction)) +
                                             " addend '" + std::string(addend) + "'";
                    const auto listing = indexedListing(listed, options, addend);
                    if (!listing) continue;  // the addend leaves too few numbers for the colours
                    expectReadsBack(*listing, expected, ListingKind::Indexed, options, what);
                }
        }
}

TEST(ListingRoundTrip, IndexedListingAgainstAFixedPalette) {
    for (const auto& [name, picture] : loadedSamples()) {
        // Reducing to 4096 first keeps the colour count small enough to list.
        const WorkingPicture listed = reduced(picture, {Reduction::To4096});
        // The same colours met in another order: the fixed table numbers
        // them differently from the picture's own census.
        WorkingPicture palette = listed;
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        // Reversing the pixels changes the order in which colours are first met, and so the slot
        // numbers. The count uses the original size, which reducing leaves the same.
        std::reverse(palette.pixelData(), palette.pixelData() + count);
        const WorkingPicture expected = reduced(listed, {Reduction::To32768});
        for (const auto& options : colourKeepingOptions(picture)) {
            // The addend -2 is applied to numbers from the fixed table.
            const auto listing = indexedListing(listed, options, "-2", &palette);
            ASSERT_TRUE(listing) << describe(name, options);
            expectReadsBack(*listing, expected, ListingKind::Indexed, options,
                            "fixed palette " + describe(name, options));
        }
    }
}

TEST(ListingRoundTrip, AFixedPaletteWithMoreColoursThanThePictureCannotBeReadBack) {
    // The listing writes the picture's own count of table words, while the
    // pixels are numbered by their places in the larger fixed table.
    const auto palette =
        reduced(bitmapFromRows({{Red, Green}, {White, Blue}}), {Reduction::To32768});
    const auto picture =
        reduced(bitmapFromRows({{Blue, White}, {White, Blue}}), {Reduction::To32768});
    const auto listing =
        indexedListing(picture, {.hexadecimal = false, .sprite = false}, "0", &palette);
    ASSERT_TRUE(listing);
    // The count is the picture's 2, so only two table words are written. The pixel numbers come
    // from the four-slot table, and 3 is among them.
    EXPECT_EQ(listing->text,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 2,2,2,0\nRem Pallet Data\n"
              "Data 31744,31,\nRem BMP Data\nData 0,3,3,0\n");
    try {
        readListing(listing->text);
        ADD_FAILURE() << "read back";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(messages::Language::English),
                  "line 6, column 8: the pixel number 3 is outside the colour table (0 to 1)");
    }
}

// Transparency is the one lossy option: exactly the white or black pixels
// come back transparent, and black.
TEST(ListingRoundTrip, TransparentColoursComeBackAsTransparentBlackPixels) {
    struct Case {
        bool white;
        bool black;
    };
    // The cases are white only, black only, and both.
    const Case cases[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& [name, picture] : loadedSamples()) {
        // Only sprite listings are tried here, so pictures whose width is not a multiple of 8 are
        // skipped.
        if (picture.width() % 8 != 0) continue;
        const WorkingPicture expected = reduced(picture, {Reduction::To32768});
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        for (const Case c : cases)
            for (bool hexadecimal : {true, false}) {
                // The second field turns the sprite flag on, as transparency needs.
                const ListingOptions options{hexadecimal, true, c.white, c.black};
                for (bool indexed : {false, true}) {
                    // The indexed listing gets the picture already at the 32768 level, and the
                    // direct listing gets the raw picture.
                    const auto listing = indexed ? indexedListing(expected, options, "0")
                                                 : directListing(picture, options);
                    ASSERT_TRUE(listing);
                    const std::string what = describe(name, options) + (c.white ? " white" : "") +
                                             (c.black ? " black" : "") +
                                             (indexed ? " indexed" : " direct");
                    const ListingPicture got = readListing(listing->rtf);
                    const bool allClear = std::all_of(
                        expected.pixelData(), expected.pixelData() + count, [&](std::uint32_t p) {
                            // After reduction, white is F8F8F8 and black is 0.
                            return (c.white && p == 0xF8F8F8) || (c.black && p == 0);
                        });
                    if (allClear) {
                        // No word keeps the sprite flag: the listing reads as
                        // plain data of black pixels.
                        EXPECT_FALSE(got.sprite) << what;
                        EXPECT_TRUE(got.transparent.empty()) << what;
                        EXPECT_EQ(difference(got.picture, filledBitmap(picture.width(),
                                                                       picture.height(), Black)),
                                  "")
                            << what;
                        continue;
                    }
                    // The transparency mask holds one entry for each pixel.
                    ASSERT_EQ(got.transparent.size(), count) << what;
                    for (std::size_t i = 0; i < count; ++i) {
                        const std::uint32_t p = expected.pixelData()[i];
                        const bool clear = (c.white && p == 0xF8F8F8) || (c.black && p == 0);
                        EXPECT_EQ(got.transparent[i], clear ? 1 : 0) << what << " pixel " << i;
                        // A transparent pixel reads back as 0, which is black. Every other pixel
                        // keeps its reduced colour.
                        EXPECT_EQ(got.picture.pixelData()[i], clear ? 0 : p)
                            << what << " pixel " << i;
                    }
                }
            }
    }
}

}  // namespace
}  // namespace quintarel
