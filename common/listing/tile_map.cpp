#include "tile_map.h"

#include <charconv>

#include "data_line_packer.h"
#include "listing_fault.h"
#include "listing_vocabulary.h"
#include "messages.h"

namespace quintarel {

namespace {

// Hexadecimal digits of a tile number: enough for the count itself, so that
// all F (an empty cell) is never a tile.
int tileDigits(std::int64_t tileCount) {
    int digits = 1;
    for (std::int64_t limit = 16; limit <= tileCount && digits < 8; limit *= 16) ++digits;
    return digits;
}

std::int32_t allF(int digits) {
    return digits >= 8 ? -1 : static_cast<std::int32_t>((std::int64_t{1} << (4 * digits)) - 1);
}

struct Line {
    std::string_view text;
    std::size_t number;  // from 1
};

// The lines but blank ones, without line ends and trailing blanks.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty()) lines.push_back({line, number});
    }
    return lines;
}

bool parseDecimal(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseHex(std::string_view text, std::int64_t& value) {
    value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value * 16 + digit;
    }
    return !text.empty();
}

}  // namespace

void writeTileMap(const TileMap& map, bool hexadecimal, LineSink& sink) {
    sink.addLine(TileMapSizeRem);
    std::string size(DataPrefix);
    for (const std::int64_t value :
         {std::int64_t{map.columns}, std::int64_t{map.rows}, std::int64_t{map.cellWidth},
          std::int64_t{map.cellHeight}, map.tileCount}) {
        if (size.size() > DataPrefix.size()) size += ',';
        size += std::to_string(value);
    }
    sink.addLine(size);
    sink.addLine(TileMapCellsRem);
    DataLinePacker packer(sink, hexadecimal);
    packer.startSection();
    const int digits = tileDigits(map.tileCount);
    const std::int32_t empty = hexadecimal ? allF(digits) : -1;
    for (std::size_t cell = 0; cell < map.tiles.size(); ++cell) {
        const std::int64_t tile = map.tiles[cell];
        packer.add(tile == TileMap::NoTile ? empty : static_cast<std::int32_t>(tile), digits,
                   false);
        packer.add(map.flips[cell], 1, cell + 1 == map.tiles.size());
    }
}

TileMap readTileMap(std::string_view text) {
    const std::vector<Line> lines = linesOf(text);
    const auto expectHeading = [&](std::size_t index, std::string_view heading) {
        if (index >= lines.size() || lines[index].text != heading)
            throwListingFault({index < lines.size() ? lines[index].number : 0, 0},
                              messages::TileMapHeadingExpected, {heading});
    };
    expectHeading(0, TileMapSizeRem);
    TileMap map;
    {
        const std::size_t number = lines.size() > 1 ? lines[1].number : 0;
        std::int64_t values[5] = {};
        std::string_view rest = lines.size() > 1 ? lines[1].text : std::string_view();
        bool good = rest.starts_with(DataPrefix);
        rest.remove_prefix(good ? DataPrefix.size() : 0);
        for (std::size_t i = 0; good && i < 5; ++i) {
            const std::size_t comma = rest.find(',');
            good = (comma == std::string_view::npos) == (i == 4) &&
                   parseDecimal(rest.substr(0, comma), values[i]) && values[i] >= 0 &&
                   values[i] <= INT32_MAX && (i == 4 || values[i] > 0);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        if (!good) throwListingFault({number, 0}, messages::TileMapSizeLine);
        map.columns = static_cast<std::int32_t>(values[0]);
        map.rows = static_cast<std::int32_t>(values[1]);
        map.cellWidth = static_cast<std::int32_t>(values[2]);
        map.cellHeight = static_cast<std::int32_t>(values[3]);
        map.tileCount = values[4];
    }
    expectHeading(2, TileMapCellsRem);
    const auto cells = static_cast<std::size_t>(std::int64_t{map.columns} * map.rows);
    const int digits = tileDigits(map.tileCount);
    const bool hexadecimal = lines.size() > 3 && lines[3].text.find(',') == std::string_view::npos;
    const std::int64_t empty =
        hexadecimal ? (digits >= 8 ? std::int64_t{0xFFFFFFFF} : allF(digits)) : -1;
    std::vector<std::int64_t> values;  // tile, flips, tile, flips, ...
    for (std::size_t index = 3; index < lines.size(); ++index) {
        const Line& line = lines[index];
        if (!line.text.starts_with(DataPrefix))
            throwListingFault({line.number, 0}, messages::ListingDataExpected);
        std::string_view rest = line.text.substr(DataPrefix.size());
        std::size_t column = DataPrefix.size() + 1;
        std::size_t cellColumn = column;  // where the cell's tile number began
        while (!rest.empty()) {
            std::string_view piece;
            if (values.size() % 2 == 0) cellColumn = column;
            if (hexadecimal) {
                const std::size_t length = values.size() % 2 == 0 ? digits : 1;
                piece = rest.substr(0, length);
                std::int64_t value = 0;
                if (piece.size() != length || !parseHex(piece, value))
                    throwListingFault({line.number, column}, messages::TileMapNotEntry,
                                      {std::to_string(digits)});
                values.push_back(value);
            } else {
                const std::size_t comma = rest.find(',');
                piece = rest.substr(0, comma);
                if (!piece.empty()) {
                    std::int64_t value = 0;
                    if (!parseDecimal(piece, value))
                        throwListingFault({line.number, column}, messages::ListingNotDecimal);
                    values.push_back(value);
                }
                if (comma != std::string_view::npos) piece = rest.substr(0, comma + 1);
            }
            if (values.size() > 2 * cells)
                throwListingFault({line.number, column}, messages::TileMapTooManyCells,
                                  {std::to_string(cells)});
            if (values.size() % 2 == 0 && !piece.empty() && !values.empty()) {
                const std::int64_t tile = values[values.size() - 2];
                const std::int64_t flips = values.back();
                if ((tile != empty && (tile < 0 || tile >= map.tileCount)) || flips < 0 ||
                    flips > 3)
                    throwListingFault({line.number, cellColumn}, messages::TileMapBadEntry,
                                      {std::to_string(tile), std::to_string(flips),
                                       std::to_string(map.tileCount - 1)});
            }
            column += piece.size();
            rest.remove_prefix(piece.size());
        }
    }
    if (values.size() != 2 * cells)
        throwListingFault({lines.empty() ? 0 : lines.back().number, 0},
                          messages::TileMapTooFewCells,
                          {std::to_string(values.size() / 2), std::to_string(cells)});
    map.tiles.reserve(cells);
    map.flips.reserve(cells);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::int64_t tile = values[2 * cell];
        map.tiles.push_back(tile == empty ? TileMap::NoTile : tile);
        map.flips.push_back(static_cast<std::uint8_t>(values[2 * cell + 1]));
    }
    return map;
}

}  // namespace quintarel
