// Which reduction does a picture need? Its census after each of them.
#include <fstream>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>

#include "census_levels.h"
#include "cli_messages.h"
#include "colour_points.h"
#include "colour_reduction.h"
#include "command_support.h"
#include "commands.h"
#include "messages.h"
#include "native_path.h"
#include "oklab_error.h"
#include "palette_choice.h"
#include "picture_formats.h"
#include "picture_input.h"
#include "pixel_scan.h"
#include "platform_error.h"
#include "sprite_batch.h"
#include "tile_banks.h"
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

// A bitmap's kind by the file's first bytes: a BMP is a bitmap, any other
// format a picture of that format's name (standard input is read once, as a bitmap).
std::string kindText(const std::string& path, const WorkingPicture& picture,
                     messages::Language language) {
    if (picture.kind() != PictureKind::Bitmap || path == "-")
        return std::string(kindName(picture.kind()).in(language));
    std::ifstream in(nativePath(path), std::ios::binary);
    char head[32] = {};
    in.read(head, sizeof head);
    const PictureFileFormat* format =
        formatForSignature(std::string_view(head, static_cast<std::size_t>(in.gcount())));
    if (!format || format->codec == PictureCodec::Bmp)
        return std::string(messages::InfoBitmap.in(language));
    return messages::format(messages::InfoPictureOf.in(language), format->name);
}

std::int64_t clearPixels(const WorkingPicture& picture) {
    std::int64_t count = 0;
    scanPixels(picture, takeSize(picture), [&](PixelColour c) { count += c == ClearPixel; });
    return count;
}

// How many pixels are under the cut and how many are semi-transparent (at
// or above the cut, under 255): the file read again with each cut.
std::string alphaText(const std::string& path, std::uint8_t cut, messages::Language language) {
    const std::int64_t under = clearPixels(loadAnyPicture(path, {TransparentAs::Clear, cut}));
    const std::int64_t soft =
        clearPixels(loadAnyPicture(path, {TransparentAs::Clear, 255})) - under;
    if (under == 0 && soft == 0) return std::string(messages::InfoOpaque.in(language));
    std::string text(messages::InfoAlpha.in(language));
    for (const std::string& value :
         {std::to_string(under), std::to_string(cut), std::to_string(soft), std::to_string(cut)})
        text = messages::format(text, value);
    return text;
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

// What --colours 16, 64 and 256 would do to the picture as indexed lists it
// by default (after --reduce 32768): the mean and 95th-percentile Oklab
// error, found from the counts of its colours on the grid.
void writeColoursErrors(const WorkingPicture& picture, messages::Language language,
                        std::ostream& out) {
    quantize::ColourPoints points;
    points.add(picture.pixelData(), static_cast<std::size_t>(picture.width()) *
                                        static_cast<std::size_t>(picture.height()));
    const std::size_t distinct = points.distinct();
    out << "  " << messages::InfoColoursError.in(language) << '\n';
    for (const int n : {16, 64, 256}) {
        quantize::OklabError error;
        if (distinct > static_cast<std::size_t>(n))
            error = quantize::mappingError(points, quantize::choosePalette(points, n));
        out << "    " << std::left << std::setw(10) << n << std::fixed << std::setprecision(4)
            << error.mean << "  " << error.p95 << '\n';
        out.unsetf(std::ios::floatfield);
    }
}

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

// "banks of 16 colours (after --reduce 32768): 3 needed": how many
// sub-palettes of --banks' size (else 16) the cells take as listed by default.
std::string banksNeeded(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                        const std::vector<std::int64_t>& cells, std::int32_t colours,
                        messages::Language language) {
    std::vector<std::vector<PixelColour>> sets;
    sets.reserve(cells.size());
    for (const std::int64_t cell : cells) {
        WorkingPicture picture = cutCell(sheet, grid, layout, cell);
        reduceColours(picture, takeSize(picture), Reduction::To32768);
        sets.push_back(distinctColours(picture));
    }
    // Counted up to the most --banks takes: each set is weighed against every bank so far.
    constexpr std::int32_t MostBanks = 256;
    const TileBanks packed = packBanks(sets, {MostBanks, colours});
    std::string text = messages::format(messages::InfoBanks.in(language), std::to_string(colours));
    if (packed.fault == BankFault::TooColourful)
        return text + messages::format(messages::InfoBanksNone.in(language),
                                       std::to_string(sets[packed.tile].size()));
    if (packed.fault == BankFault::TooManyBanks)
        return text +
               messages::format(messages::InfoBanksMore.in(language), std::to_string(MostBanks));
    return text + messages::format(messages::InfoBanksNeeded.in(language),
                                   std::to_string(packed.banks.size()));
}

}  // namespace

int runInfo(const InfoRequest& request, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const auto& path : request.pictures) {
        try {
            WorkingPicture picture = loadAnyPicture(path, request.transparentAs);
            const auto language = request.language;
            out << path << ": " << kindText(path, picture, language) << ' ' << picture.width()
                << " x " << picture.height() << '\n';
            // An animation: its frames and how long each is shown.
            if (const auto frames = openPictureFrames(path)) {
                std::string delays;
                std::int64_t count = 0;
                FrameFacts facts;
                while (frames->next(nullptr, request.transparentAs, facts)) {
                    if (count++ > 0) delays += ' ';
                    delays += std::to_string(facts.delayMs);
                }
                out << "  "
                    << messages::format(messages::InfoFrames.in(language), std::to_string(count))
                    << delays << '\n';
            }
            if (picture.kind() != PictureKind::Bitmap) {
                out << "  " << messages::InfoShownOnly.in(language) << '\n';
                continue;
            }
            // The alpha line comes first but is counted last, once the
            // picture is let go: the file is read again for it.
            std::ostringstream body;
            bool noCell = false;
            if (const auto& grid = request.shape.tiles) {
                // The cells as one set: the colours a sheet's one palette holds.
                const TileLayout layout = layTiles(picture.width(), picture.height(), *grid);
                // No cell is no colour, not the one colour of an empty picture.
                const auto cells =
                    layout.cellCount() == 0
                        ? std::vector<std::int64_t>()
                        : cellsToList(picture, request.shape, path, request.language, err);
                body << "  "
                     << messages::format(messages::InfoCells.in(language),
                                         std::to_string(grid->cellWidth) + " x " +
                                             std::to_string(grid->cellHeight))
                     << layout.columns << " x " << layout.rows << ", "
                     << messages::format(messages::InfoCellsListed.in(language),
                                         std::to_string(cells.size()))
                     << '\n';
                noCell = cells.empty();
                if (!noCell) {
                    body << "  " << tileCounts(picture, *grid, layout, cells, language) << '\n';
                    const std::int32_t bankColours =
                        request.shape.banks ? request.shape.banks->colours : 16;
                    body << "  "
                         << banksNeeded(picture, *grid, layout, cells, bankColours, language)
                         << '\n';
                    picture = stackCells(picture, *grid, layout, cells);
                }
            }
            body << "  " << messages::InfoCensusHeading.in(language) << '\n';
            if (noCell)
                for (const char* level : LevelNames)
                    body << "    " << std::left << std::setw(10) << level << "0\n";
            else {
                const auto levels = censusAtEveryLevel(picture, takeSize(picture));
                for (std::size_t level = 0; level < levels.size(); ++level)
                    body << "    " << std::left << std::setw(10) << LevelNames[level]
                         << censusText(levels[level], language) << '\n';
                writeColoursErrors(picture, language, body);
            }
            picture = WorkingPicture();
            if (path != "-")
                out << "  " << alphaText(path, request.transparentAs.alphaCut, language) << '\n';
            out << body.str();
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(request.language));
        }
    }
    return status;
}

}  // namespace quintarel::cli
