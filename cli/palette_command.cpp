// The colour table a census gives, as a palette file other pictures can be
// numbered against.
#include <filesystem>
#include <ostream>

#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "palette_file.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "sprite_batch.h"
#include "tile_grid.h"

namespace quintarel::cli {

int runPalette(const PaletteRequest& request, std::ostream& out, std::ostream& err) {
    if (request.output &&
        refuseOutputOverInput(err, {request.picture}, {*request.output}, request.language))
        return 1;
    try {
        // Known before the picture is read: a name that is no palette file fails first.
        PaletteFormat format = PaletteFormat::Gimp;
        if (request.output) {
            const auto chosen = paletteFormatFor(*request.output);
            if (!chosen)
                throw PlatformError(messages::UnknownPaletteExtension,
                                    fileExtension(*request.output));
            format = *chosen;
        }
        ColourTables tables;
        const TableSource source{request.reductions, request.transparentAs, request.language};
        if (request.shape.tiles && !paletteFormatFor(request.picture)) {
            // A sheet's one palette: every cell's colours, cell after cell.
            const WorkingPicture sheet =
                loadReduced(request.picture, request.reductions, request.transparentAs);
            const auto cells =
                cellsToList(sheet, request.shape, request.picture, request.language, err);
            const TileGrid& grid = *request.shape.tiles;
            const WorkingPicture stacked =
                stackCells(sheet, grid, layTiles(sheet.width(), sheet.height(), grid), cells);
            if (auto failure = takeTableOfPicture(stacked, request.language, tables))
                return reportFailure(err, request.picture, *failure);
        } else if (auto failure = takeTable(request.picture, source, tables)) {
            return reportFailure(err, request.picture, *failure);
        }
        const std::string text = paletteText(
            format, tableColours(tables), std::filesystem::path(request.picture).stem().string());
        if (request.output)
            writeFileReplacing(*request.output, text);
        else
            out << text;
        return 0;
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
