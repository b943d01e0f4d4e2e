// Like Velorin from start to close: the colour tables live for the whole run,
// and every picture goes load, reduce, census, listing. With a shared
// palette every picture is numbered against the whole palette instead.
#include <map>
#include <mutex>
#include <ostream>
#include <vector>

#include "colour_census.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "indexed_listing.h"
#include "listing_output.h"
#include "messages.h"
#include "missing_colours.h"
#include "nearest_colour.h"
#include "palette_notes.h"
#include "picture_batch.h"
#include "picture_input.h"
#include "platform_error.h"
#include "shared_table.h"

namespace quintarel::cli {

namespace {

// A failure the program reports itself, with where it happened.
struct Failure {
    std::string message;
};

// The palette every picture is numbered against, as its colours and as the table.
struct SharedPalette {
    std::vector<PixelColour> colours;
    ColourTables tables;
};

std::optional<Failure> checkFailure(const IndexedCheckResult& check, messages::Language language) {
    if (check.outcome == IndexedCheck::Ok) return std::nullopt;
    return Failure{std::string(failureBox(check.outcome).text.in(language))};
}

std::optional<Failure> listPicture(const std::string& path, const IndexedRequest& request,
                                   ColourTables& tables, LineSink& lines) {
    const WorkingPicture picture = loadReduced(path, request.reductions, request.transparentAs);
    if (auto failure = takeTableOfPicture(picture, request.language, tables))
        return Failure{*failure};
    const PictureSize size = takeSize(picture);
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    writeIndexedListing(picture, size, input, check, tables, lines);
    return std::nullopt;
}

// Numbered against the whole palette: the size line carries its count and
// the colour-table section lists all of it. A colour the palette lacks fails
// the picture before any line is written, or with --nearest becomes the
// nearest palette colour (`moved` says how many pixels did).
std::optional<Failure> listAgainstPalette(const std::string& path, const IndexedRequest& request,
                                          const SharedPalette& palette, LineSink& lines,
                                          Moved& moved) {
    ColourTables tables = palette.tables;
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    WorkingPicture picture = loadAnyPicture(path, request.transparentAs);
    const PictureSize size = takeSize(picture);
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    if (!request.nearest) {
        const auto missing = findMissingColours(picture, size, request.reductions, tables);
        if (!missing.empty()) return Failure{missingColoursMessage(missing, request.language)};
    }
    for (const Reduction reduction : request.reductions) reduceColours(picture, size, reduction);
    if (request.nearest) moved = moveToNearest(picture, size, palette.colours);
    writeIndexedListing(picture, size, input, check, tables, lines);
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

    // The palette is read once; every picture starts from it, as a run of
    // its own would.
    std::optional<SharedPalette> palette;
    if (request.palette) {
        const TableSource source{request.reductions, request.transparentAs, request.language};
        auto taken = takePalette({*request.palette}, source);
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        auto& colours = std::get<std::vector<PixelColour>>(taken);
        palette = SharedPalette{colours, sharedTable(colours)};
    }
    // Each picture's note, written after the batch in the pictures' order.
    std::mutex notesMutex;
    std::map<std::string, std::string> notes;
    const auto listOne = [&](const std::string& picture, const std::optional<std::string>& output,
                             std::ostream& to) -> std::optional<std::string> {
        ListingOutput listing(output, to);
        Moved moved;
        ColourTables own;
        const auto failure =
            palette ? listAgainstPalette(picture, request, *palette, listing.sink(), moved)
                    : listPicture(picture, request, own, listing.sink());
        if (failure) return failure->message;
        listing.commit();
        if (moved.pixels > 0) {
            const std::lock_guard lock(notesMutex);
            notes[picture] = movedNote(moved, request.language);
        }
        return std::nullopt;
    };
    const int status =
        runPictureBatch(request.pictures, outputs, request.language, listOne, out, err);
    if (!request.quiet)
        for (const std::string& picture : request.pictures)
            if (const auto it = notes.find(picture); it != notes.end()) {
                err << "quintarel: " << picture << ": " << it->second << '\n';
                notes.erase(it);
            }
    return status;
}

}  // namespace quintarel::cli
