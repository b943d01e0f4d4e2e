// Like Velorin from start to close: the colour tables live for the whole run,
// and every picture goes load, reduce, census, listing. With a shared
// palette every picture is numbered against the whole palette instead.
#include <algorithm>
#include <map>
#include <mutex>
#include <ostream>
#include <vector>

#include "cli_messages.h"
#include "colour_budget.h"
#include "colour_census.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "indexed_listing.h"
#include "indexed_listing_text.h"
#include "messages.h"
#include "missing_colours.h"
#include "nearest_colour.h"
#include "palette_notes.h"
#include "picture_batch.h"
#include "picture_input.h"
#include "platform_error.h"
#include "row_census.h"
#include "shared_table.h"
#include "sprite_batch.h"
#include "stored_palette.h"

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
    // With --own-palette, a palette PNG's stored index of each pixel: its
    // slot less one, so that entries of one colour keep their own numbers.
    std::optional<std::vector<std::uint8_t>> indices;
};

std::optional<Failure> checkFailure(const IndexedCheckResult& check, messages::Language language) {
    if (check.outcome == IndexedCheck::Ok) return std::nullopt;
    return Failure{std::string(failureBox(check.outcome).text.in(language))};
}

// The census, then the listing, of a picture loaded and reduced.
std::optional<Failure> listPicture(const WorkingPicture& picture, const IndexedRequest& request,
                                   ColourTables& tables, const ListingTarget& target) {
    if (auto failure = takeTableOfPicture(picture, request.language, tables))
        return Failure{*failure};
    const PictureSize size = takeSize(picture);
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    writeIndexedListingText(picture, size, input, check, tables, target);
    return std::nullopt;
}

// The census and listing of a picture straight from its rows, reduced as
// they are read: one byte per pixel is kept between the two.
std::optional<Failure> listRows(RowSource& rows, const IndexedRequest& request,
                                const ListingTarget& target) {
    ColourTables tables;
    SlotBytes slots;
    const std::size_t count =
        static_cast<std::size_t>(rows.width()) * static_cast<std::size_t>(rows.height());
    const CensusResult census = takeCensusOfRows(rows, request.reductions, tables, slots,
                                                 target.threadsFor(count, MostCensusThreads));
    if (census.outcome == CensusOutcome::Overflow)
        return Failure{std::string(messages::CensusOverflow.text.in(request.language)) + " " +
                       overflowPlace(census, request.language)};
    const PictureSize size{rows.width(), rows.height()};
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    writeIndexedListingText(slots.data(), size, input, check, tables, target);
    return std::nullopt;
}

// Numbered against the whole palette: the size line carries its count and
// the colour-table section lists all of it. A colour the palette lacks fails
// the picture before any line is written, or with --nearest becomes the
// nearest palette colour (`moved` says how many pixels did).
std::optional<Failure> listAgainstPalette(WorkingPicture picture, const IndexedRequest& request,
                                          const SharedPalette& palette, const ListingTarget& target,
                                          Moved& moved) {
    ColourTables tables = palette.tables;
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    const PictureSize size = takeSize(picture);
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    if (auto fault = clearSlotFault(picture, size, palette.colours, request.language))
        return Failure{*fault};
    if (!request.nearest) {
        const auto missing = findMissingColours(picture, size, request.reductions, tables);
        if (!missing.empty()) return Failure{missingColoursMessage(missing, request.language)};
    }
    const auto& indices = palette.indices;
    if (indices && indices->size() == static_cast<std::size_t>(size.PictureWidth) *
                                          static_cast<std::size_t>(size.PictureHeight)) {
        writeIndexedListingText(indices->data(), size, input, check, tables, target);
        return std::nullopt;
    }
    for (const Reduction reduction : request.reductions) reduceColours(picture, size, reduction);
    if (request.nearest) {
        moved = moveToNearest(picture, size, palette.colours);
        // A palette of the transparent slot alone has no colour to move to.
        const auto& colours = palette.colours;
        if (std::find_if(colours.begin(), colours.end(),
                         [](PixelColour c) { return c != ClearPixel; }) == colours.end()) {
            const auto missing = findMissingColours(picture, size, {}, tables);
            if (!missing.empty()) return Failure{missingColoursMessage(missing, request.language)};
        }
    }
    writeIndexedListingText(picture, size, input, check, tables, target);
    return std::nullopt;
}

// With --palette and --colours: numbered against the palette's slots and,
// after them, the colours chosen for this picture (and its transparent
// slot if the palette lacks one), every pixel already one of them.
std::optional<Failure> listAgainstChosen(const WorkingPicture& picture,
                                         const IndexedRequest& request,
                                         const SharedPalette& palette,
                                         const quantize::Quantized& quantized,
                                         const ListingTarget& target) {
    std::vector<PixelColour> colours = palette.colours;
    colours.insert(colours.end(), quantized.added.begin(), quantized.added.end());
    if (std::find(colours.begin(), colours.end(), ClearPixel) == colours.end() &&
        hasClearPixel(picture))
        colours.push_back(ClearPixel);
    ColourTables tables = sharedTable(colours);
    const std::string countText = std::to_string(tables.ColourCount);
    const IndexedListingInput input{request.options, request.addendText, countText, false};
    const PictureSize size = takeSize(picture);
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    if (auto failure = checkFailure(check, request.language)) return failure;
    writeIndexedListingText(picture, size, input, check, tables, target);
    return std::nullopt;
}

// The notes of a batch in the pictures' order, a sheet's cells in theirs.
void writeNotesInOrder(std::map<std::string, std::string>& notes,
                       const std::vector<std::string>& pictures, messages::Language language,
                       std::ostream& err) {
    for (const std::string& picture : pictures) {
        if (const auto it = notes.find(picture); it != notes.end()) {
            err << "quintarel: " << picture << ": " << it->second << '\n';
            notes.erase(it);
        }
        std::string prefix = cellName(picture, 0, language);
        prefix.pop_back();
        std::vector<std::pair<std::int64_t, std::string>> cells;
        for (auto it = notes.lower_bound(prefix);
             it != notes.end() && it->first.starts_with(prefix);) {
            cells.emplace_back(std::stoll(it->first.substr(prefix.size())), it->second);
            it = notes.erase(it);
        }
        std::sort(cells.begin(), cells.end());
        for (const auto& [index, note] : cells)
            err << "quintarel: " << cellName(picture, index, language) << ": " << note << '\n';
    }
}

}  // namespace

int runIndexed(const IndexedRequest& request, std::ostream& out, std::ostream& err) {
    const BatchOutputs& outputs = request.outputs;
    std::vector<std::string> inputs = request.pictures;
    if (request.palette) inputs.push_back(*request.palette);
    std::vector<std::string> written = batchOutputFiles(request.pictures, outputs);
    if (request.shape.map && *request.shape.map != "-") written.push_back(*request.shape.map);
    if (refuseOutputOverInput(err, inputs, written, request.language, outputs.outDir.has_value()))
        return 1;

    // The palette is read once; every picture starts from it, as a run of
    // its own would.
    std::optional<SharedPalette> palette;
    if (request.palette) {
        TableSource source;
        source.reductions = request.reductions;
        source.transparentAs = request.transparentAs;
        source.language = request.language;
        source.clearSlot = request.clearSlot;
        auto taken = takePalette({*request.palette}, source);
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        auto& colours = std::get<std::vector<PixelColour>>(taken);
        if (request.shape.pad &&
            std::find(colours.begin(), colours.end(), ClearPixel) == colours.end())
            return reportFailure(err, *request.palette,
                                 messages::PadNeedsClearSlot.in(request.language));
        palette = SharedPalette{colours, sharedTable(colours), std::nullopt};
    }
    // With --own-palette each picture's stored table, by the picture's path
    // (a sheet's cells share their sheet's).
    std::mutex ownMutex;
    std::map<std::string, SharedPalette> own;
    const auto ownPaletteOf = [&](const std::string& name) -> const SharedPalette& {
        const std::lock_guard lock(ownMutex);
        if (const auto it = own.find(name); it != own.end()) return it->second;
        for (const auto& [path, table] : own) {
            std::string prefix = cellName(path, 0, request.language);
            prefix.pop_back();
            if (name.starts_with(prefix)) return table;
        }
        throw std::logic_error("a picture listed before it was loaded");
    };
    // Against a palette, a picture is reduced after the missing colours are
    // found, so that they are named as the file stores them. With --colours
    // or --reduce auto each picture (or cell) is brought within them first.
    const ColourBudget& budget = request.budget;
    const bool budgeted = budget.colours || budget.reduceAuto;
    const bool asRead = mapsFromColoursAsRead(budget, request.reductions);
    const bool reducedAtLoad = (!palette || budget.colours) && !asRead;
    const auto load = [&](const std::string& picture) {
        if (request.ownPalette) {
            const TableSource source{
                request.reductions, request.transparentAs, request.language, {}, true, {}};
            std::vector<PixelColour> colours = ownTable(picture, source);
            WorkingPicture loaded = loadAnyPicture(picture, request.transparentAs);
            SharedPalette table{colours, sharedTable(colours), std::nullopt};
            // Numbered by the stored indices where the picture is listed as stored.
            if (!request.shape.pad && !request.shape.tiles) {
                table.indices = readStoredIndices(picture);
                if (table.indices &&
                    std::any_of(table.indices->begin(), table.indices->end(),
                                [&](std::uint8_t index) { return index >= colours.size(); }))
                    table.indices.reset();
            }
            const std::lock_guard lock(ownMutex);
            own.insert_or_assign(picture, std::move(table));
            return loaded;
        }
        return reducedAtLoad ? loadReduced(picture, request.reductions, request.transparentAs)
                             : loadAnyPicture(picture, request.transparentAs);
    };
    // Each picture's (or cell's) note, written after the batch in their order.
    std::mutex notesMutex;
    std::map<std::string, std::string> notes;
    const auto list = [&](const std::string& name, const WorkingPicture& picture,
                          const ListingTarget& target) -> std::optional<std::string> {
        Moved moved;
        ColourTables census;
        std::optional<Failure> failure;
        std::string note;
        if (request.ownPalette) {
            failure = listAgainstPalette(picture, request, ownPaletteOf(name), target, moved);
        } else if (budgeted) {
            WorkingPicture budgetedPicture = picture;
            const Budgeted done =
                applyBudget(budgetedPicture, budget,
                            palette ? palette->colours : std::vector<PixelColour>{}, asRead);
            if (done.autoStep) note = autoNote(*done.autoStep, request.language);
            if (palette && budget.colours)
                failure =
                    listAgainstChosen(budgetedPicture, request, *palette, done.quantized, target);
            else if (palette)
                failure = listAgainstPalette(budgetedPicture, request, *palette, target, moved);
            else
                failure = listPicture(budgetedPicture, request, census, target);
        } else {
            failure = palette ? listAgainstPalette(picture, request, *palette, target, moved)
                              : listPicture(picture, request, census, target);
        }
        if (failure) return failure->message;
        if (moved.pixels > 0)
            note += (note.empty() ? "" : "\nquintarel: " + name + ": ") +
                    movedNote(moved, request.language);
        if (!note.empty()) {
            const std::lock_guard lock(notesMutex);
            notes[name] = note;
        }
        return std::nullopt;
    };
    // Without a palette, listed as its rows are read where the file allows.
    StreamedListing streamed;
    if (!palette && !request.ownPalette && !budgeted)
        streamed = {[&](const std::string& picture) {
                        return openPictureRows(picture, request.transparentAs);
                    },
                    [&](const std::string& /*name*/, RowSource& rows,
                        const ListingTarget& target) -> std::optional<std::string> {
                        if (auto failure = listRows(rows, request, target)) return failure->message;
                        return std::nullopt;
                    }};
    // An animation's frames are reduced as a loaded picture is.
    const auto readyFrame = [&](WorkingPicture frame) {
        if (!palette) {
            const PictureSize size = takeSize(frame);
            for (const Reduction reduction : request.reductions)
                reduceColours(frame, size, reduction);
        }
        return frame;
    };
    // Against a palette, two cells list alike once reduced and moved to it.
    std::function<WorkingPicture(WorkingPicture)> listedForm;
    if (palette)
        listedForm = [&](WorkingPicture picture) {
            const PictureSize size = takeSize(picture);
            for (const Reduction reduction : request.reductions)
                reduceColours(picture, size, reduction);
            if (request.nearest) moveToNearest(picture, size, palette->colours);
            return picture;
        };
    ShapedBatch batch{request.pictures, outputs,
                      request.shape,    inputs,
                      request.language, {openPictureFrames, request.transparentAs, readyFrame},
                      listedForm,       request.options.hexadecimal};
    // With --banks a tile is numbered against its bank as against a palette.
    batch.listInBank = [&](const std::string& /*name*/, const WorkingPicture& picture,
                           const std::vector<PixelColour>& bank,
                           const ListingTarget& target) -> std::optional<std::string> {
        const SharedPalette table{bank, sharedTable(bank), std::nullopt};
        Moved moved;
        if (auto failure = listAgainstPalette(picture, request, table, target, moved))
            return failure->message;
        return std::nullopt;
    };
    batch.colourWord = [&](PixelColour colour) {
        return static_cast<std::int32_t>(makeColourWord(colour, request.options));
    };
    const int status = runShapedBatch(batch, load, list, out, err, streamed);
    if (!request.quiet) writeNotesInOrder(notes, request.pictures, request.language, err);
    return status;
}

}  // namespace quintarel::cli
