// Which reduction does a picture need? Its census after each of them.
#include <iomanip>
#include <iterator>
#include <ostream>

#include "census_levels.h"
#include "cli_messages.h"
#include "command_support.h"
#include "commands.h"
#include "messages.h"
#include "picture_input.h"
#include "platform_error.h"
#include "sprite_batch.h"
#include "tile_grid.h"
#include "tile_set.h"

namespace quintarel::cli {

namespace {

const messages::Text& kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Bitmap:
            return messages::InfoBitmap;
        case PictureKind::Icon:
            return messages::InfoIcon;
        case PictureKind::Metafile:
            return messages::InfoMetafile;
        case PictureKind::None:
            break;
    }
    return messages::InfoNothing;
}

// The report speaks the locale's language, as every message does.
std::string censusText(const LevelCensus& census, messages::Language language) {
    if (census.result.outcome == CensusOutcome::Overflow)
        return std::string(messages::InfoOverflow.in(language)) + " " +
               overflowPlace(census.result, language);
    return std::to_string(census.count);
}

// The names of CensusLevels, as --reduce takes them.
constexpr const char* LevelNames[] = {"none", "32768", "4096", "512", "64"};
static_assert(std::size(LevelNames) == CensusLevels.size());

// "distinct tiles: 5 with --unique, with --flips h 4, ...": the tiles
// --unique would list, without flips and with each setting of --flips.
std::string tileCounts(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                       const std::vector<std::int64_t>& cells, messages::Language language) {
    std::string text(messages::InfoTiles.in(language));
    text += messages::format(messages::InfoTilesUnique.in(language),
                             std::to_string(countTiles(sheet, grid, layout, cells, 0)));
    const std::pair<const char*, std::uint8_t> settings[] = {
        {"h", FlipLeftRight}, {"v", FlipTopBottom}, {"h,v", FlipLeftRight | FlipTopBottom}};
    for (const auto& [name, flips] : settings)
        text += ", " + messages::format(messages::InfoTilesFlips.in(language), name) +
                std::to_string(countTiles(sheet, grid, layout, cells, flips));
    return text;
}

}  // namespace

int runInfo(const InfoRequest& request, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const auto& path : request.pictures) {
        try {
            WorkingPicture picture = loadAnyPicture(path, request.transparentAs);
            const auto language = request.language;
            out << path << ": " << kindName(picture.kind()).in(language) << ' ' << picture.width()
                << " x " << picture.height() << '\n';
            if (picture.kind() != PictureKind::Bitmap) {
                out << "  " << messages::InfoShownOnly.in(language) << '\n';
                continue;
            }
            if (const auto& grid = request.shape.tiles) {
                // The cells as one set: the colours a sheet's one palette holds.
                const TileLayout layout = layTiles(picture.width(), picture.height(), *grid);
                // No cell is no colour, not the one colour of an empty picture.
                const auto cells =
                    layout.cellCount() == 0
                        ? std::vector<std::int64_t>()
                        : cellsToList(picture, request.shape, path, request.language, err);
                out << "  "
                    << messages::format(messages::InfoCells.in(language),
                                        std::to_string(grid->cellWidth) + " x " +
                                            std::to_string(grid->cellHeight))
                    << layout.columns << " x " << layout.rows << ", "
                    << messages::format(messages::InfoCellsListed.in(language),
                                        std::to_string(cells.size()))
                    << '\n';
                if (!cells.empty())
                    out << "  " << tileCounts(picture, *grid, layout, cells, language) << '\n';
                if (cells.empty()) {
                    out << "  " << messages::InfoCensusHeading.in(language) << '\n';
                    for (const char* level : LevelNames)
                        out << "    " << std::left << std::setw(10) << level << "0\n";
                    continue;
                }
                picture = stackCells(picture, *grid, layout, cells);
            }
            const auto levels = censusAtEveryLevel(picture, takeSize(picture));
            out << "  " << messages::InfoCensusHeading.in(language) << '\n';
            for (std::size_t level = 0; level < levels.size(); ++level)
                out << "    " << std::left << std::setw(10) << LevelNames[level]
                    << censusText(levels[level], language) << '\n';
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(request.language));
        }
    }
    return status;
}

}  // namespace quintarel::cli
