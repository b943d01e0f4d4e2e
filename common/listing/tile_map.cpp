/*
 * Writes a TileMap as listing lines through a LineSink, and reads such lines back. writeTileMap
 * puts out a heading, a size line, the bank table when there are bank colours, and the cells,
 * packing values through DataLinePacker. readMapLines works over the non-blank lines from linesOf:
 * it picks hexadecimal or decimal from the first line of cells and feeds each section through
 * readValues, whose check callbacks throw a listing fault at the first bad value. readTileMaps
 * cuts a file at each size heading and reads each piece with file-wide line numbers.
 */
#include "tile_map.h"

#include <algorithm>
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
    // A digit is added while 16^digits still fits within the count. 15 tiles (0 to E) take one
    // digit, leaving F for an empty cell, but 16 tiles take two, so that tile 15 is 0F and an
    // empty cell FF. Eight digits is the most.
    int digits = 1;
    for (std::int64_t limit = 16; limit <= tileCount && digits < 8; limit *= 16) ++digits;
    return digits;
}

std::int32_t allF(int digits) {
    // Two digits give 0xFF, 255. From eight digits on the value is -1, with all 32 bits set.
    return digits >= 8 ? -1 : static_cast<std::int32_t>((std::int64_t{1} << (4 * digits)) - 1);
}

struct Line {
    std::string_view text;
    std::size_t number;  // from 1
};

// The lines but blank ones, without line ends and trailing blanks; the
// first is numbered `before` + 1.
std::vector<Line> linesOf(std::string_view text, std::size_t before = 0) {
    std::vector<Line> lines;
    std::size_t number = before;
    // Blank lines are dropped but still counted, so every kept line keeps its number in the whole
    // text.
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
    // from_chars must use up every character, so "12x" fails. A leading minus is accepted, which
    // the decimal empty cell -1 needs.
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
    const bool banked = map.bankColours > 0;
    sink.addLine(banked ? TileMapBankSizeRem : TileMapSizeRem);
    std::string size(DataPrefix);
    std::vector<std::int64_t> numbers{map.columns, map.rows, map.cellWidth, map.cellHeight,
                                      map.tileCount};
    if (banked) numbers.insert(numbers.end(), {map.bankCount, map.bankColours});
    for (const std::int64_t value : numbers) {
        // A comma goes before every number but the first, giving 16,12,8,8,40 after DataPrefix.
        if (size.size() > DataPrefix.size()) size += ',';
        size += std::to_string(value);
    }
    sink.addLine(size);
    DataLinePacker packer(sink, hexadecimal);
    if (banked) {
        sink.addLine(TileMapBankTableRem);
        packer.startSection();
        for (std::size_t i = 0; i < map.bankWords.size(); ++i)
            packer.add(map.bankWords[i], ColourWordDigits, i + 1 == map.bankWords.size());
    }
    sink.addLine(banked ? TileMapBankCellsRem : TileMapCellsRem);
    packer.startSection();
    const int digits = tileDigits(map.tileCount);
    const int bankDigits = tileDigits(map.bankCount);
    // An empty cell is all F in hexadecimal (255 with two digits) and -1 in decimal.
    const std::int32_t empty = hexadecimal ? allF(digits) : -1;
    for (std::size_t cell = 0; cell < map.tiles.size(); ++cell) {
        const std::int64_t tile = map.tiles[cell];
        const bool last = cell + 1 == map.tiles.size();
        // The last flag is set only on the final value of the final cell: its flips without banks,
        // its bank with them.
        packer.add(tile == TileMap::NoTile ? empty : static_cast<std::int32_t>(tile), digits,
                   false);
        packer.add(map.flips[cell], 1, last && !banked);
        if (banked) packer.add(map.banks[cell], bankDigits, last);
    }
}

namespace {

// The numbers of a size line: five, or seven with banks.
bool readSizeLine(std::string_view rest, std::size_t count, std::int64_t* values) {
    if (!rest.starts_with(DataPrefix)) return false;
    rest.remove_prefix(DataPrefix.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t comma = rest.find(',');
        // Each number but the last needs a following comma and the last none, so 4,3,8,8,10,2
        // fails as a plain size line. The first four, the map and cell sizes, may not be 0, but
        // the tile count may.
        if ((comma == std::string_view::npos) != (i + 1 == count) ||
            !parseDecimal(rest.substr(0, comma), values[i]) || values[i] < 0 ||
            values[i] > INT32_MAX || (i < 4 && values[i] == 0))
            return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

// The values of data lines from `index` up to the first line that is not
// one: hexadecimal in pieces of digits[value % digits.size()] digits, or
// decimal separated by ",". `check` sees each value as it is read, with
// the column it began at.
template <typename Check>
std::size_t readValues(const std::vector<Line>& lines, std::size_t index, bool hexadecimal,
                       const std::vector<int>& digits, std::vector<std::int64_t>& values,
                       Check check) {
    // Stops at the first line without DataPrefix and returns its index, for the caller to check.
    for (; index < lines.size() && lines[index].text.starts_with(DataPrefix); ++index) {
        const Line& line = lines[index];
        std::string_view rest = line.text.substr(DataPrefix.size());
        std::size_t column = DataPrefix.size() + 1;
        while (!rest.empty()) {
            std::string_view piece;
            std::int64_t value = 0;
            bool read = true;
            if (hexadecimal) {
                // Widths cycle with the count of values read so far, across lines too: with pieces
                // {2, 1, 1}, values 0, 3 and 6 take two digits. A value cannot run on to the next
                // line, since its piece would come up short.
                const auto length = static_cast<std::size_t>(digits[values.size() % digits.size()]);
                piece = rest.substr(0, length);
                if (piece.size() != length || !parseHex(piece, value))
                    check(line, column, std::nullopt);
            } else {
                const std::size_t comma = rest.find(',');
                piece = rest.substr(0, comma);
                // An empty piece, as between two commas or after a final one, gives no value. The
                // column still moves past its comma.
                read = !piece.empty();
                if (read && !parseDecimal(piece, value))
                    throwListingFault({line.number, column}, messages::ListingNotDecimal);
                if (comma != std::string_view::npos) piece = rest.substr(0, comma + 1);
            }
            if (read) {
                values.push_back(value);
                // check runs after the push, so inside it values.size() already counts this value.
                check(line, column, value);
            }
            column += piece.size();
            rest.remove_prefix(piece.size());
        }
    }
    return index;
}

}  // namespace

namespace {

TileMap readMapLines(std::string_view text, std::size_t before) {
    const std::vector<Line> lines = linesOf(text, before);
    const auto numberAt = [&](std::size_t index) {
        return index < lines.size() ? lines[index].number : 0;
    };
    const auto expectHeading = [&](std::size_t index, std::string_view heading) {
        if (index >= lines.size() || lines[index].text != heading)
            throwListingFault({numberAt(index), 0}, messages::TileMapHeadingExpected, {heading});
    };
    const bool banked = !lines.empty() && lines[0].text == TileMapBankSizeRem;
    if (!banked) expectHeading(0, TileMapSizeRem);
    TileMap map;
    {
        std::int64_t values[7] = {};
        // When not banked, values[5] and [6] stay 0, so bankCount and bankColours come out 0.
        if (lines.size() < 2 || !readSizeLine(lines[1].text, banked ? 7 : 5, values) ||
            (banked && (values[5] == 0 || values[6] == 0)))
            throwListingFault({numberAt(1), 0}, messages::TileMapSizeLine);
        map.columns = static_cast<std::int32_t>(values[0]);
        map.rows = static_cast<std::int32_t>(values[1]);
        map.cellWidth = static_cast<std::int32_t>(values[2]);
        map.cellHeight = static_cast<std::int32_t>(values[3]);
        map.tileCount = values[4];
        map.bankCount = static_cast<std::int32_t>(values[5]);
        map.bankColours = static_cast<std::int32_t>(values[6]);
    }
    // Hexadecimal when the first line of cells has no ",": a cell is never one number.
    const std::string_view cellsRem = banked ? TileMapBankCellsRem : TileMapCellsRem;
    std::size_t cellsAt = 2;
    while (cellsAt < lines.size() && lines[cellsAt].text != cellsRem) ++cellsAt;
    // This choice also governs the bank table, which comes before the cells.
    const bool hexadecimal =
        cellsAt + 1 >= lines.size() || lines[cellsAt + 1].text.find(',') == std::string_view::npos;
    std::size_t index = 2;
    if (banked) {
        expectHeading(2, TileMapBankTableRem);
        std::vector<std::int64_t> words;
        // Worked out in 64 bits: 4 banks of 16 colours want 64 words.
        const auto wanted = static_cast<std::size_t>(std::int64_t{map.bankCount} * map.bankColours);
        index =
            readValues(lines, 3, hexadecimal, {ColourWordDigits}, words,
                       [&](const Line& line, std::size_t column, std::optional<std::int64_t> word) {
                           // The word just pushed is checked, so the (wanted + 1)th word faults at
                           // its own column.
                           if (!word || *word < 0 || *word > 0xFFFF || words.size() > wanted)
                               throwListingFault({line.number, column}, messages::TileMapBankWords,
                                                 {std::to_string(wanted)});
                       });
        if (words.size() != wanted)
            throwListingFault({numberAt(index), 0}, messages::TileMapBankWords,
                              {std::to_string(wanted)});
        map.bankWords.assign(words.begin(), words.end());
    }
    // Without banks the cells heading must follow the size line directly; with banks, it must
    // follow the bank table's last data line.
    expectHeading(index, cellsRem);
    const auto cells = static_cast<std::size_t>(std::int64_t{map.columns} * map.rows);
    const int digits = tileDigits(map.tileCount);
    const int bankDigits = tileDigits(map.bankCount);
    const std::size_t perCell = banked ? 3 : 2;
    const bool cellsInHex = hexadecimal;
    const std::int64_t empty =
        cellsInHex ? (digits >= 8 ? std::int64_t{0xFFFFFFFF} : allF(digits)) : -1;
    std::vector<std::int64_t> values;  // tile, flips[, bank], tile, flips[, bank], ...
    std::size_t cellColumn = 0;        // where the cell's tile number began
    std::vector<int> pieces{digits, 1};
    if (banked) pieces.push_back(bankDigits);
    const std::size_t end = readValues(
        lines, index + 1, cellsInHex, pieces, values,
        [&](const Line& line, std::size_t column, std::optional<std::int64_t> value) {
            if (!value)
                throwListingFault({line.number, column}, messages::TileMapNotEntry,
                                  {std::to_string(digits)});
            // A remainder of 1 means a cell's tile was just pushed, so cellColumn keeps where that
            // cell began.
            if (values.size() % perCell == 1) cellColumn = column;
            // With 12 cells and no banks, the 25th value faults, since it starts a 13th cell.
            if (values.size() > perCell * cells)
                throwListingFault({line.number, column}, messages::TileMapTooManyCells,
                                  {std::to_string(cells)});
            if (values.size() % perCell != 0) return;
            const std::int64_t* entry = values.data() + values.size() - perCell;
            const std::int64_t tile = entry[0];
            const std::int64_t flips = entry[1];
            // With 10 tiles, a tile of 10 or flips of 4 faults, naming 9 as the highest tile. Only
            // the empty value may lie outside 0 to tileCount - 1.
            if ((tile != empty && (tile < 0 || tile >= map.tileCount)) || flips < 0 || flips > 3)
                throwListingFault({line.number, cellColumn}, messages::TileMapBadEntry,
                                  {std::to_string(tile), std::to_string(flips),
                                   std::to_string(map.tileCount - 1)});
            if (banked && (entry[2] < 0 || entry[2] >= map.bankCount))
                throwListingFault({line.number, cellColumn}, messages::TileMapBadBank,
                                  {std::to_string(entry[2]), std::to_string(map.bankCount - 1)});
        });
    // Any non-blank line after the cells that is not a data line faults.
    if (end < lines.size())
        throwListingFault({lines[end].number, 0}, messages::ListingDataExpected);
    // Only whole cells are counted: 7 values at two per cell report 3.
    if (values.size() != perCell * cells)
        throwListingFault({lines.empty() ? 0 : lines.back().number, 0},
                          messages::TileMapTooFewCells,
                          {std::to_string(values.size() / perCell), std::to_string(cells)});
    map.tiles.reserve(cells);
    map.flips.reserve(cells);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::int64_t tile = values[perCell * cell];
        map.tiles.push_back(tile == empty ? TileMap::NoTile : tile);
        map.flips.push_back(static_cast<std::uint8_t>(values[perCell * cell + 1]));
        // An empty cell keeps the bank read for it.
        if (banked) map.banks.push_back(static_cast<std::int32_t>(values[perCell * cell + 2]));
    }
    return map;
}

}  // namespace

TileMap readTileMap(std::string_view text) { return readMapLines(text, 0); }

std::vector<TileMap> readTileMaps(std::string_view text) {
    // Where each map begins: a size heading line, counted from 0.
    std::vector<std::pair<std::size_t, std::size_t>> starts;  // byte, lines before it
    std::size_t line = 0;
    // Lines are trimmed as linesOf trims them, so a heading with a trailing CR still marks a map.
    // `line` counts blank lines too.
    for (std::size_t at = 0; at < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view piece = text.substr(at, end - at);
        while (!piece.empty() &&
               (piece.back() == '\r' || piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        if (piece == TileMapSizeRem || piece == TileMapBankSizeRem) starts.emplace_back(at, line);
        at = end + 1;
    }
    // A file that does not begin with a map fails as one map would.
    if (starts.empty() || !linesOf(text.substr(0, starts.front().first)).empty())
        return {readTileMap(text)};
    std::vector<TileMap> maps;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : text.size();
        // Each map runs up to the next heading, and starts[i].second lines come before it, so its
        // faults carry the line number in the whole file.
        maps.push_back(
            readMapLines(text.substr(starts[i].first, end - starts[i].first), starts[i].second));
    }
    return maps;
}

}  // namespace quintarel
