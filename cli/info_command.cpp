// Which reduction does a picture need? Its census after each of them.
#include <iomanip>
#include <iterator>
#include <ostream>

#include "census_levels.h"
#include "command_support.h"
#include "commands.h"
#include "messages.h"
#include "picture_input.h"
#include "platform_error.h"
#include "sprite_batch.h"
#include "tile_grid.h"

namespace quintarel::cli {

namespace {

std::string_view kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Bitmap:
            return "bitmap";
        case PictureKind::Icon:
            return "icon";
        case PictureKind::Metafile:
            return "metafile";
        case PictureKind::None:
            break;
    }
    return "nothing";
}

// The report itself is in English in every locale, like the listings.
std::string censusText(const LevelCensus& census) {
    if (census.result.outcome == CensusOutcome::Overflow)
        return "over 256 " + overflowPlace(census.result, messages::Language::English);
    return std::to_string(census.count);
}

// The names of CensusLevels, as --reduce takes them.
constexpr const char* LevelNames[] = {"none", "32768", "4096", "512", "64"};
static_assert(std::size(LevelNames) == CensusLevels.size());

}  // namespace

int runInfo(const InfoRequest& request, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const auto& path : request.pictures) {
        try {
            WorkingPicture picture = loadAnyPicture(path, request.transparentAs);
            out << path << ": " << kindName(picture.kind()) << ' ' << picture.width() << " x "
                << picture.height() << '\n';
            if (picture.kind() != PictureKind::Bitmap) {
                out << "  shown only: cannot be reduced or listed\n";
                continue;
            }
            if (const auto& grid = request.shape.tiles) {
                // The cells as one set: the colours a sheet's one palette holds.
                const TileLayout layout = layTiles(picture.width(), picture.height(), *grid);
                const auto cells = cellsToList(picture, request.shape, path, request.language, err);
                out << "  cells of " << grid->cellWidth << " x " << grid->cellHeight << ": "
                    << layout.columns << " x " << layout.rows << ", " << cells.size()
                    << " listed\n";
                picture = stackCells(picture, *grid, layout, cells);
            }
            const auto levels = censusAtEveryLevel(picture, takeSize(picture));
            out << "  colours after --reduce:\n";
            for (std::size_t level = 0; level < levels.size(); ++level)
                out << "    " << std::left << std::setw(10) << LevelNames[level]
                    << censusText(levels[level]) << '\n';
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(request.language));
        }
    }
    return status;
}

}  // namespace quintarel::cli
