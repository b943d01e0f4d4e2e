// Like Velorin from start to close: the colour tables live for the whole run,
// and every picture goes load, reduce, census, listing.
#include <filesystem>
#include <map>
#include <new>
#include <ostream>
#include <vector>

#include "colour_census.h"
#include "command_support.h"
#include "commands.h"
#include "fixed_table_check.h"
#include "indexed_listing.h"
#include "listing_output.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

// A failure the program reports itself, with where it happened.
struct Failure {
    std::string message;
};

std::string overflowMessage(const CensusResult& census, messages::Language language) {
    return std::string(messages::CensusOverflow.text.in(language)) + " " +
           overflowPlace(census, language);
}

// Loads, reduces and takes the census; a failure is returned, platform errors thrown.
std::optional<Failure> census(const std::string& path, const IndexedRequest& request,
                              ColourTables& tables, WorkingPicture& picture) {
    picture = loadReduced(path, request.reductions);
    const CensusResult result = takeCensus(picture, takeSize(picture), tables);
    if (result.outcome == CensusOutcome::Overflow)
        return Failure{overflowMessage(result, request.language)};
    return std::nullopt;
}

std::optional<Failure> notInTable(const IndexedListingResult& result, messages::Language language) {
    return Failure{std::string(failureBox(result.outcome).text.in(language)) + " " +
                   pixelPlaceAndColour(result.column, result.row, result.colour)};
}

std::optional<Failure> listPicture(const std::string& path, const IndexedRequest& request,
                                   ColourTables& tables, LineSink& lines) {
    WorkingPicture picture;
    if (auto failure = census(path, request, tables, picture)) return failure;
    const PictureSize size = takeSize(picture);
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText,
                                    request.palette.has_value()};
    const IndexedCheck check = checkIndexedListing(size, input, tables);
    if (check != IndexedCheck::Ok)
        return Failure{std::string(failureBox(check).text.in(request.language))};
    // Only a fixed table can miss a colour; found first, a listing streamed
    // to standard output never stops midway.
    if (input.fixedTableInUse) {
        const IndexedListingResult missing = findPixelNotInTable(picture, size, tables);
        if (missing.outcome != IndexedOutcome::Ok) return notInTable(missing, request.language);
    }
    const IndexedListingResult result = writeIndexedListing(picture, size, input, tables, lines);
    if (result.outcome != IndexedOutcome::Ok) return notInTable(result, request.language);
    return std::nullopt;
}

std::optional<std::string> outputFor(const std::string& picture, const IndexedRequest& request) {
    if (!request.outDir) return request.output;
    const std::string name = std::filesystem::path(picture).stem().string();
    return (std::filesystem::path(*request.outDir) / (name + (request.rtf ? ".rtf" : ".txt")))
        .string();
}

// Every file the run writes, in the order of the pictures.
std::vector<std::string> outputsFor(const IndexedRequest& request) {
    std::vector<std::string> outputs;
    for (const auto& picture : request.pictures)
        if (auto output = outputFor(picture, request)) outputs.push_back(std::move(*output));
    return outputs;
}

}  // namespace

int runIndexed(const IndexedRequest& request, std::ostream& out, std::ostream& err) {
    std::vector<std::string> inputs = request.pictures;
    if (request.palette) inputs.push_back(*request.palette);
    if (refuseOutputOverInput(err, inputs, outputsFor(request), request.language)) return 1;

    ColourTables tables;
    if (request.palette) {
        try {
            WorkingPicture picture;
            if (auto failure = census(*request.palette, request, tables, picture))
                return reportFailure(err, *request.palette, failure->message);
            fixColourTable(tables);
        } catch (const PlatformError& e) {
            return reportFailure(err, *request.palette, e.message(request.language));
        } catch (const std::bad_alloc&) {
            return reportFailure(err, *request.palette, messages::OutOfMemory.in(request.language));
        }
    }
    if (request.outDir) {
        std::error_code ignored;  // a folder that cannot be made fails at the first file
        std::filesystem::create_directories(*request.outDir, ignored);
    }

    int status = 0;
    std::map<std::string, std::string> written;  // output file -> the picture it came from
    for (const auto& picture : request.pictures) {
        const auto output = outputFor(picture, request);
        if (request.outDir && written.contains(*output)) {
            const auto language = request.language;
            status = reportFailure(
                err, picture,
                messages::format(messages::WouldOverwrite.in(language), *output) + " " +
                    messages::format(messages::WrittenFor.in(language), written[*output]));
            continue;
        }
        try {
            ListingOutput listing(output, out);
            if (auto failure = listPicture(picture, request, tables, listing.sink())) {
                status = reportFailure(err, picture, failure->message);
                continue;
            }
            listing.commit();
            if (output) written[*output] = picture;
        } catch (const PlatformError& e) {
            status = reportFailure(err, picture, e.message(request.language));
        } catch (const std::bad_alloc&) {
            status = reportFailure(err, picture, messages::OutOfMemory.in(request.language));
        }
    }
    return status;
}

}  // namespace quintarel::cli
