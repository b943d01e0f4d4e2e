// Like Velorin from start to close: the colour tables live for the whole run,
// and every picture goes load, reduce, census, listing.
#include <map>
#include <ostream>
#include <vector>

#include "colour_census.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "fixed_table_check.h"
#include "indexed_listing.h"
#include "indexed_listing_text.h"
#include "listing_output.h"
#include "messages.h"
#include "picture_batch.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

// A failure the program reports itself, with where it happened.
struct Failure {
    std::string message;
};

// Loads, reduces and takes the census; a failure is returned, platform errors thrown.
std::optional<Failure> census(const std::string& path, const IndexedRequest& request,
                              ColourTables& tables, WorkingPicture& picture) {
    picture = loadReduced(path, request.reductions, request.transparentAs);
    if (auto failure = takeTableOfPicture(picture, request.language, tables))
        return Failure{*failure};
    return std::nullopt;
}

std::optional<Failure> notInTable(const IndexedListingResult& result, messages::Language language) {
    return Failure{std::string(failureBox(result.outcome).text.in(language)) + " " +
                   pixelPlaceAndColour(result.column, result.row, result.colour)};
}

std::optional<Failure> listPicture(const std::string& path, const IndexedRequest& request,
                                   ColourTables& tables, const ListingTarget& target) {
    WorkingPicture picture;
    if (auto failure = census(path, request, tables, picture)) return failure;
    const PictureSize size = takeSize(picture);
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText,
                                    request.palette.has_value()};
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (check.outcome != IndexedCheck::Ok)
        return Failure{std::string(failureBox(check.outcome).text.in(request.language))};
    // Only a fixed table can miss a colour; found first, a listing streamed
    // to standard output never stops midway.
    if (input.fixedTableInUse) {
        const IndexedListingResult missing = findPixelNotInTable(picture, size, tables);
        if (missing.outcome != IndexedOutcome::Ok) return notInTable(missing, request.language);
    }
    const IndexedListingResult result =
        writeIndexedListingText(picture, size, input, check, tables, target);
    if (result.outcome != IndexedOutcome::Ok) return notInTable(result, request.language);
    return std::nullopt;
}

}  // namespace

int runIndexed(const IndexedRequest& request, std::ostream& out, std::ostream& err) {
    const BatchOutputs& outputs = request.outputs;
    std::vector<std::string> inputs = request.pictures;
    if (request.palette) inputs.push_back(*request.palette);
    if (refuseOutputOverInput(err, inputs, batchOutputFiles(request.pictures, outputs),
                              request.language))
        return 1;

    // The fixed table is read once; every picture starts from it, as a run
    // of its own would.
    ColourTables tables;
    if (request.palette) {
        try {
            const TableSource source{request.reductions, request.transparentAs, request.language};
            if (auto failure = takeTable(*request.palette, source, tables))
                return reportFailure(err, *request.palette, *failure);
            fixColourTable(tables);
        } catch (...) {
            return reportFailure(err, *request.palette, caughtMessage(request.language));
        }
    }
    const auto listOne = [&](const std::string& picture, const std::optional<std::string>& output,
                             std::ostream& to) -> std::optional<std::string> {
        ColourTables own = tables;
        ListingOutput listing(output, to);
        if (auto failure = listPicture(picture, request, own, listing.target()))
            return failure->message;
        listing.commit();
        return std::nullopt;
    };
    return runPictureBatch(request.pictures, outputs, request.language, listOne, out, err);
}

}  // namespace quintarel::cli
