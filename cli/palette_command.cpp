// The colour table the censuses of one or more pictures give, as a palette
// file other pictures can be numbered against.
#include <filesystem>
#include <ostream>

#include "cli_messages.h"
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
        TableSource source{request.reductions, request.transparentAs, request.language, {}};
        if (request.shape.tiles)
            // A sheet's one palette: every cell's colours, cell after cell.
            source.shape = [&](const WorkingPicture& sheet, const std::string& name) {
                const auto cells = cellsToList(sheet, request.shape, name, request.language, err);
                const TileGrid& grid = *request.shape.tiles;
                return stackCells(sheet, grid, layTiles(sheet.width(), sheet.height(), grid),
                                  cells);
            };
        const auto taken = takePalette(request.pictures, source);
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        const auto& colours = std::get<std::vector<PixelColour>>(taken);
        // A palette of no colour is one that --palette refuses: nothing is replaced by it.
        if (colours.empty())
            return reportFailure(err, first, messages::EmptyPalette.in(request.language));
        const std::string text =
            paletteText(format, colours, std::filesystem::path(first).stem().string());
        if (request.output)
            writeFileReplacing(*request.output, text);
        else
            out << text;
        return 0;
    } catch (...) {
        return reportFailure(err, first, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
