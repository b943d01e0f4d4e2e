// A listing read back into its picture, written only when the whole listing
// has been read. The listing is read in pieces, the picture written in pieces.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "bmp_writer.h"
#include "cli_messages.h"
#include "command_support.h"
#include "commands.h"
#include "file_source.h"
#include "file_writer.h"
#include "listing_bytes.h"
#include "listing_reader.h"
#include "messages.h"
#include "native_path.h"
#include "picture_limits.h"
#include "platform_error.h"
#include "png_writer.h"
#include "readable_file.h"
#include "tile_map.h"
#include "tile_set.h"

namespace quintarel::cli {

namespace {

// The PNG writer makes one colour transparent. No pixel of a listing has
// this one: every channel read back is a multiple of 8.
constexpr PixelColour TransparentKey = 0x000001;

// The listing from a file, or from standard input for "-", read in pieces.
ListingPicture readListingNamed(const std::string& name, const ListingReadOptions& options) {
    if (name == "-") {
        SpooledStream bytes(std::cin);
        return readListing(bytes, options);
    }
    checkReadable(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(nativePath(name), error)) {
        FileSource file(name);
        SourceBytes bytes(file);
        return readListing(bytes, options);
    }
    std::ifstream file(nativePath(name), std::ios::binary);  // a pipe or a device
    if (!file) throw PlatformError(messages::CannotOpen, name);
    SpooledStream bytes(file);
    return readListing(bytes, options);
}

// A file's bytes whole: a map, or tiles' listings.
std::string wholeFile(const std::string& name) {
    checkReadable(name);
    std::ifstream file(nativePath(name), std::ios::binary);
    if (!file) throw PlatformError(messages::CannotOpen, name);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw PlatformError(messages::StreamReadError);
    return bytes;
}

// The listings of a file, one after another as one output holds them: each
// begins with a line like the file's first (an RTF document holds one).
std::vector<std::string_view> listingsIn(std::string_view bytes) {
    if (bytes.starts_with("{\\rtf")) return {bytes};
    const auto lineAt = [&](std::size_t at) {
        std::string_view line = bytes.substr(at, bytes.find('\n', at) - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        return line;
    };
    std::size_t first = 0;
    while (first < bytes.size() && lineAt(first).empty()) first = bytes.find('\n', first) + 1;
    if (first == 0 && bytes.empty()) return {bytes};
    const std::string_view opening = lineAt(first);
    std::vector<std::string_view> listings;
    std::size_t start = first;
    for (std::size_t at = first; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        if (at != start && lineAt(at) == opening) {
            listings.push_back(bytes.substr(start, at - start));
            start = at;
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    listings.push_back(bytes.substr(start));
    return listings;
}

// The tiles' listings in tile order, each checked against the map's cell
// size; none when one fails (said on `err`).
std::optional<std::vector<WorkingPicture>> readTiles(const DecodeRequest& request,
                                                     const TileMap& map, std::ostream& err) {
    std::vector<WorkingPicture> tiles;
    const std::string cellSize =
        std::to_string(map.cellWidth) + " x " + std::to_string(map.cellHeight);
    for (const std::string& file : request.tiles) {
        try {
            const std::string bytes = wholeFile(file);
            for (const std::string_view listing : listingsIn(bytes)) {
                ListingPicture read = readListing(listing, request.transparent);
                WorkingPicture& picture = read.picture;
                if (picture.width() != map.cellWidth || picture.height() != map.cellHeight) {
                    const auto text = [&](messages::Language language) {
                        return messages::format(
                            messages::format(
                                messages::format(messages::DecodeMapTileSize.in(language),
                                                 std::to_string(tiles.size())),
                                std::to_string(picture.width()) + " x " +
                                    std::to_string(picture.height())),
                            cellSize);
                    };
                    throw PlatformError(text(messages::Language::Japanese),
                                        text(messages::Language::English));
                }
                if (request.transparent)
                    for (std::size_t i = 0; i < read.transparent.size(); ++i)
                        if (read.transparent[i] != 0)
                            picture.pixelData()[i] = static_cast<std::uint32_t>(TransparentKey);
                tiles.push_back(std::move(picture));
            }
        } catch (...) {
            reportFailure(err, file, caughtMessage(request.language));
            return std::nullopt;
        }
    }
    return tiles;
}

// Whether a map fits the bounds of a picture and the tiles; said on `err` if not.
bool mapFits(const DecodeRequest& request, const TileMap& map,
             const std::vector<WorkingPicture>& tileList, std::ostream& err) {
    const std::size_t tiles = tileList.size();
    if (!tileList.empty() && (tileList.front().width() != map.cellWidth ||
                              tileList.front().height() != map.cellHeight)) {
        const auto text = [&](messages::Language language) {
            return messages::format(
                messages::format(messages::format(messages::DecodeMapTileSize.in(language), "0"),
                                 std::to_string(tileList.front().width()) + " x " +
                                     std::to_string(tileList.front().height())),
                std::to_string(map.cellWidth) + " x " + std::to_string(map.cellHeight));
        };
        reportFailure(err, *request.map, text(request.language));
        return false;
    }
    const std::int64_t width = std::int64_t{map.columns} * map.cellWidth;
    const std::int64_t height = std::int64_t{map.rows} * map.cellHeight;
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels) {
        reportFailure(err, *request.map,
                      messages::format(
                          messages::format(messages::ListingSizeBeyondLimits.in(request.language),
                                           std::to_string(width)),
                          std::to_string(height)));
        return false;
    }
    if (static_cast<std::int64_t>(tiles) != map.tileCount) {
        reportFailure(
            err, *request.map,
            messages::format(messages::format(messages::DecodeMapTileCount.in(request.language),
                                              std::to_string(map.tileCount)),
                             std::to_string(tiles)));
        return false;
    }
    return true;
}

// The sheet a map and its tiles make: each cell its tile as mirrored, an
// empty cell transparent (or black).
WorkingPicture rebuiltSheet(const DecodeRequest& request, const TileMap& map,
                            const std::vector<WorkingPicture>& tiles) {
    const std::int64_t width = std::int64_t{map.columns} * map.cellWidth;
    const std::int64_t height = std::int64_t{map.rows} * map.cellHeight;
    const auto sheetWidth = static_cast<std::size_t>(width);
    PixelBuffer pixels(sheetWidth * static_cast<std::size_t>(height),
                       request.transparent ? static_cast<std::uint32_t>(TransparentKey) : 0);
    const auto cellWidth = static_cast<std::size_t>(map.cellWidth);
    const auto cellHeight = static_cast<std::size_t>(map.cellHeight);
    for (std::size_t cell = 0; cell < map.tiles.size(); ++cell) {
        if (map.tiles[cell] == TileMap::NoTile) continue;
        const WorkingPicture drawn =
            flipped(tiles[static_cast<std::size_t>(map.tiles[cell])], map.flips[cell]);
        const std::size_t left = cell % static_cast<std::size_t>(map.columns) * cellWidth;
        const std::size_t top = cell / static_cast<std::size_t>(map.columns) * cellHeight;
        for (std::size_t y = 0; y < cellHeight; ++y)
            std::copy(drawn.pixelData() + y * cellWidth, drawn.pixelData() + (y + 1) * cellWidth,
                      pixels.data() + (top + y) * sheetWidth + left);
    }
    return WorkingPicture::bitmap(static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height), std::move(pixels));
}

// The picture of each map: -o's name for one, else NAME-INDEX.EXT, INDEX
// zero-padded to the digits of the last.
std::vector<std::string> sheetNames(const std::string& output, std::size_t maps) {
    if (maps == 1) return {output};
    const std::filesystem::path path(output);
    const std::size_t digits = std::to_string(maps - 1).size();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < maps; ++i) {
        std::string index = std::to_string(i);
        index.insert(0, digits - index.size(), '0');
        std::filesystem::path name = path;
        name.replace_filename(path.stem().string() + "-" + index + path.extension().string());
        names.push_back(name.string());
    }
    return names;
}

void writePicture(const DecodeRequest& request, const std::string& output,
                  const WorkingPicture& picture) {
    ReplacingFile file(output);  // in pieces: the file is never held whole
    const auto write = [&](std::string_view bytes) { file.write(bytes); };
    if (request.format == PictureFormat::Bmp)
        writeBmp24(picture, write);
    else
        writePng(picture,
                 request.transparent ? std::optional<PixelColour>(TransparentKey) : std::nullopt,
                 write);
    file.commit();
}

int runDecodeMap(const DecodeRequest& request, std::ostream& err) {
    std::vector<std::string> inputs = readFrom(*request.map);
    for (const auto& tile : request.tiles) inputs.push_back(tile);
    if (refuseOutputOverInput(err, inputs, {request.output}, request.language)) return 1;
    std::vector<TileMap> maps;
    try {
        maps = readTileMaps(wholeFile(*request.map));
    } catch (...) {
        return reportFailure(err, *request.map, caughtMessage(request.language));
    }
    const auto tiles = readTiles(request, maps.front(), err);
    if (!tiles) return 1;
    for (const TileMap& map : maps)
        if (!mapFits(request, map, *tiles, err)) return 1;
    const std::vector<std::string> outputs = sheetNames(request.output, maps.size());
    if (refuseOutputOverInput(err, inputs, outputs, request.language)) return 1;
    // Every map is checked before any sheet is written: a map that fails writes none.
    for (std::size_t i = 0; i < maps.size(); ++i) {
        try {
            writePicture(request, outputs[i], rebuiltSheet(request, maps[i], *tiles));
        } catch (...) {
            return reportFailure(err, outputs[i], caughtMessage(request.language));
        }
    }
    return 0;
}

}  // namespace

int runDecode(const DecodeRequest& request, std::ostream&, std::ostream& err) {
    if (request.map) return runDecodeMap(request, err);
    if (refuseOutputOverInput(err, readFrom(request.listing), {request.output}, request.language))
        return 1;
    try {
        // A word 0 of sprite data goes straight into the picture as the
        // transparent colour: there is no second copy of the pixels.
        ListingReadOptions options;
        options.spriteData = request.transparent;
        options.transparentFlags = false;
        if (request.transparent) options.transparentColour = TransparentKey;
        const ListingPicture listing = readListingNamed(request.listing, options);
        ReplacingFile file(request.output);  // in pieces: the file is never held whole
        const auto write = [&](std::string_view bytes) { file.write(bytes); };
        if (request.format == PictureFormat::Bmp)
            writeBmp24(listing.picture, write);
        else
            writePng(
                listing.picture,
                request.transparent ? std::optional<PixelColour>(TransparentKey) : std::nullopt,
                write);
        file.commit();
        return 0;
    } catch (...) {
        return reportFailure(err, request.listing, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
