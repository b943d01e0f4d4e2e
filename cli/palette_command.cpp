// The colour table the censuses of one or more pictures give, as a palette
// file other pictures can be numbered against.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "bank_fault.h"
#include "cli_messages.h"
#include "colour_budget.h"
#include "colour_points.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "native_path.h"
#include "palette_choice.h"
#include "palette_file.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "shared_table.h"
#include "sprite_batch.h"
#include "sprite_padding.h"
#include "tile_banks.h"
#include "tile_grid.h"

namespace quintarel::cli {

namespace {

constexpr std::size_t TableSlots = 256;

// Every picture among the inputs as its census would take it (loaded,
// reduced, a sheet's cells stacked), one after another.
template <typename Visit>
void eachPicture(const std::vector<std::string>& inputs, const TableSource& source, Visit visit) {
    for (const std::string& input : inputs) {
        if (paletteFormatFor(input)) continue;
        WorkingPicture picture = loadReduced(input, source.reductions, source.transparentAs);
        if (source.shape) picture = source.shape(picture, input);
        visit(picture);
    }
}

// --colours over the whole set: the palette files' colours kept first, in
// order, then those chosen over the pixels of every picture, then the
// transparent slot if a picture has one and no file gave it.
std::vector<PixelColour> chosenPalette(const std::vector<std::string>& inputs,
                                       const TableSource& source, int colours) {
    std::vector<PixelColour> fixed;
    for (const std::string& input : inputs) {
        if (!paletteFormatFor(input)) continue;
        for (PixelColour colour : loadPaletteFile(input)) {
            for (const Reduction reduction : source.reductions)
                colour = reducedColour(colour, reduction);
            fixed.push_back(colour);
        }
    }
    fixed = withoutRepeats(fixed);
    bool clear = std::find(fixed.begin(), fixed.end(), ClearPixel) != fixed.end();
    const bool fixedClear = clear;
    std::erase(fixed, ClearPixel);
    // The grid's means from the colours as read: after the 32768 reduction
    // alone, the points fall on the same places.
    TableSource asRead = source;
    if (source.reductions == std::vector<Reduction>{Reduction::To32768}) asRead.reductions.clear();
    quantize::ColourPoints points;
    eachPicture(inputs, asRead, [&](const WorkingPicture& picture) {
        points.add(picture.pixelData(), static_cast<std::size_t>(picture.width()) *
                                            static_cast<std::size_t>(picture.height()));
        clear = clear || hasClearPixel(picture);
    });
    const auto room = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(colours), TableSlots - (clear ? 1 : 0)));
    const auto chosen = quantize::choosePalette(points, room, fixed);
    fixed.insert(fixed.end(), chosen.begin(), chosen.end());
    if (clear && !fixedClear) fixed.push_back(ClearPixel);
    return fixed;
}

// --banks: the sub-palettes every listed cell of the pictures fits, N x C
// slots bank after bank (slots a bank leaves free black), or the failure
// naming the cell that does not fit.
std::variant<std::vector<PixelColour>, PaletteFailure> bankedPalette(const PaletteRequest& request,
                                                                     std::ostream& err) {
    const SpriteShape& shape = request.shape;
    const TileGrid& grid = *shape.tiles;
    struct Cell {
        std::size_t picture;
        std::int64_t index;
        CellPlace place;
    };
    std::vector<Cell> cells;
    std::vector<std::vector<PixelColour>> colours;
    for (std::size_t picture = 0; picture < request.pictures.size(); ++picture) {
        const std::string& input = request.pictures[picture];
        if (paletteFormatFor(input)) continue;
        try {
            const WorkingPicture sheet =
                loadReduced(input, request.reductions, request.transparentAs);
            const TileLayout layout = layTiles(sheet.width(), sheet.height(), grid);
            for (const std::int64_t index :
                 cellsToList(sheet, shape, input, request.language, err)) {
                WorkingPicture cell = cutCell(sheet, grid, layout, index);
                if (shape.pad) cell = padToSpriteWidth(cell);
                colours.push_back(distinctColours(cell));
                const std::int64_t column = index % layout.columns;
                const std::int64_t row = index / layout.columns;
                cells.push_back(
                    {picture, index,
                     CellPlace{column, row, grid.margin + column * (grid.cellWidth + grid.spacing),
                               grid.margin + row * (grid.cellHeight + grid.spacing)}});
            }
        } catch (...) {
            return PaletteFailure{input, caughtMessage(request.language)};
        }
    }
    const BankShape banks = *shape.banks;
    const TileBanks packed = packBanks(colours, banks);
    if (packed.fault != BankFault::None) {
        const Cell& cell = cells[packed.tile];
        const bool clear = std::any_of(colours.begin(), colours.end(), [](const auto& set) {
            return std::find(set.begin(), set.end(), ClearPixel) != set.end();
        });
        return PaletteFailure{
            cellName(request.pictures[cell.picture], cell.index, request.language),
            bankFaultText(packed.fault, banks, clear, cell.place, colours[packed.tile],
                          request.language)};
    }
    std::vector<PixelColour> slots;
    for (std::size_t bank = 0; bank < static_cast<std::size_t>(banks.banks); ++bank) {
        if (bank < packed.banks.size())
            slots.insert(slots.end(), packed.banks[bank].begin(), packed.banks[bank].end());
        slots.resize((bank + 1) * static_cast<std::size_t>(banks.colours), 0);
    }
    return slots;
}

std::size_t opaqueCount(const std::vector<PixelColour>& colours) {
    return colours.size() -
           static_cast<std::size_t>(std::count(colours.begin(), colours.end(), ClearPixel));
}

}  // namespace

int runPalette(const PaletteRequest& request, std::ostream& out, std::ostream& err) {
    const std::string& first = request.pictures.front();
    if (request.output &&
        refuseOutputOverInput(err, request.pictures, {*request.output}, request.language))
        return 1;
    try {
        // Known before a picture is read: a name that is no palette file fails first.
        PaletteFormat format = PaletteFormat::Gimp;
        if (request.output) {
            const auto chosen = paletteFormatFor(*request.output);
            if (!chosen)
                throw PlatformError(messages::UnknownPaletteExtension,
                                    fileExtension(*request.output));
            format = *chosen;
        }
        TableSource source;
        source.reductions = request.reductions;
        source.transparentAs = request.transparentAs;
        source.language = request.language;
        source.clearSlot = request.clearSlot;
        source.ownPalette = request.ownPalette;
        if (request.shape.tiles)
            // A sheet's one palette: every cell's colours, cell after cell;
            // with --pad the cells stacked are widened as each would be.
            source.shape = [&](const WorkingPicture& sheet, const std::string& name) {
                const auto cells = cellsToList(sheet, request.shape, name, request.language, err);
                const TileGrid& grid = *request.shape.tiles;
                WorkingPicture stacked =
                    stackCells(sheet, grid, layTiles(sheet.width(), sheet.height(), grid), cells);
                return request.shape.pad ? padToSpriteWidth(stacked) : stacked;
            };
        else if (request.shape.pad)
            // The padding's transparent pixels are colours of the palette too.
            source.shape = [](const WorkingPicture& picture, const std::string& /*name*/) {
                return padToSpriteWidth(picture);
            };
        const ColourBudget& budget = request.budget;
        if (budget.reduceAuto) {
            // The first step at which the whole set fits.
            AutoSteps steps;
            bool clear = false;
            eachPicture(request.pictures, source, [&](const WorkingPicture& picture) {
                steps.add(picture);
                clear = clear || hasClearPixel(picture);
            });
            const Reduction step = steps.fitting(
                std::min<std::size_t>(static_cast<std::size_t>(budget.colours.value_or(256)),
                                      TableSlots - (clear ? 1 : 0)));
            source.reductions = {step};
            err << "quintarel: " << first << ": " << autoNote(step, request.language) << '\n';
        }
        auto taken = request.shape.banks ? bankedPalette(request, err)
                                         : takePalette(request.pictures, source);
        if (budget.colours) {
            const auto* colours = std::get_if<std::vector<PixelColour>>(&taken);
            if (!colours || opaqueCount(*colours) > static_cast<std::size_t>(*budget.colours)) {
                try {
                    taken = chosenPalette(request.pictures, source, *budget.colours);
                } catch (...) {
                    if (colours) throw;  // else the failure the census named its input in
                }
            }
        }
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        const auto& colours = std::get<std::vector<PixelColour>>(taken);
        // A palette of no colour is one that --palette refuses: nothing is replaced by it.
        if (colours.empty())
            return reportFailure(err, first, messages::EmptyPalette.in(request.language));
        const std::string text = paletteText(format, colours, utf8Name(nativePath(first).stem()));
        if (request.output)
            writeFileReplacing(*request.output, text);
        else
            out << text;
        // A .pal or .hex cannot name the transparent slot: say which it is.
        const auto clear = std::find(colours.begin(), colours.end(), ClearPixel);
        if (format != PaletteFormat::Gimp && clear != colours.end()) {
            const std::string slot = std::to_string(clear - colours.begin() + 1);
            err << "quintarel: " << *request.output << ": "
                << messages::format(
                       messages::format(messages::ClearSlotWritten.in(request.language), slot),
                       slot)
                << '\n';
        }
        return 0;
    } catch (...) {
        return reportFailure(err, first, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
