/*
 * Checks writeTileMap and readTileMap by writing TileMap values and reading them back, in
 * hexadecimal and decimal. The text holds a heading Rem line and a size line, an optional bank
 * table, then a cell heading and cell data. Each cell holds a tile number and a flip and, with
 * banks, a bank number. Faults are compared by message with line and column, and readTileMaps
 * reads several maps separated by a blank line, counting lines over the whole file.
 */
#include "tile_map.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform_error.h"
#include "text_box_lines.h"

namespace quintarel {
namespace {

// Writes through an unlimited TextBoxLines and returns the text with a break after every line.
std::string textOf(const TileMap& map, bool hexadecimal) {
    TextBoxLines lines(Unlimited);
    writeTileMap(map, hexadecimal, lines);
    return lines.text();
}

// Returns the English fault text, or "(read)" when the text was read without a throw.
std::string failureOf(std::string_view text) {
    try {
        readTileMap(text);
    } catch (const PlatformError& e) {
        return e.message(messages::Language::English);
    }
    return "(read)";
}

// 3 x 2 cells of 8 x 8: the fourth cell empty.
TileMap smallMap(std::int64_t tileCount) {
    TileMap map;
    map.columns = 3;
    map.rows = 2;
    map.cellWidth = map.cellHeight = 8;
    map.tileCount = tileCount;
    // The third tile is the highest allowed, tileCount - 1, so the digit width is tested at its
    // edge.
    map.tiles = {0, 1, tileCount - 1, TileMap::NoTile, 1, 0};
    map.flips = {0, 1, 2, 0, 3, 0};
    return map;
}

constexpr std::string_view Heading = "Rem Map Size X,Y & Cell Size X,Y & No of tiles\n";
constexpr std::string_view CellsHeading = "Rem Map Data (Tile No. & Flip)\n";

// Each hex tile takes the fewest digits that hold tileCount - 1 and still leave all-F for an empty
// cell. With 15 tiles, 14 is E and F is free: one digit. With 16 tiles, 15 needs F: two digits,
// and the empty cell is FF.
TEST(TileMap, TileDigitsLeaveAllFForAnEmptyCell) {
    struct Case {
        std::int64_t tileCount;
        bool hexadecimal;
        std::string_view data;
    };
    // With 15 tiles the cells read 00 11 E2 F0 13 00, each a tile then a flip digit. In decimal
    // the empty cell's tile is -1.
    const Case cases[] = {
        {15, true, "Data 0011E2F01300\n"},  // one digit: tile 14 is E, F no tile
        {16, true, "Data 0000110F2FF0013000\n"},
        {16, false, "Data 0,0,1,1,15,2,-1,0,1,3,0,0\n"},
    };
    for (const Case& c : cases) {
        const std::string text = textOf(smallMap(c.tileCount), c.hexadecimal);
        EXPECT_EQ(text, std::string(Heading) + "Data 3,2,8,8," + std::to_string(c.tileCount) +
                            "\n" + std::string(CellsHeading) + std::string(c.data));
        // Reading back must restore every field that was written.
        const TileMap back = readTileMap(text);
        const TileMap map = smallMap(c.tileCount);
        EXPECT_EQ(std::tie(back.columns, back.rows, back.cellWidth, back.cellHeight, back.tileCount,
                           back.tiles, back.flips),
                  std::tie(map.columns, map.rows, map.cellWidth, map.cellHeight, map.tileCount,
                           map.tiles, map.flips));
    }
}

// 300 cells in one row, so the data spreads over several Data lines. The largest tile, 299 x 233 =
// 69667, stays below 70000, and every seventh cell from the fourth is empty.
TEST(TileMap, ManyCellsOverSeveralLinesBothWays) {
    TileMap map;
    map.columns = 300;
    map.rows = map.cellWidth = map.cellHeight = 1;
    map.tileCount = 70000;
    for (std::int64_t cell = 0; cell < 300; ++cell) {
        map.tiles.push_back(cell % 7 == 3 ? TileMap::NoTile : cell * 233);
        map.flips.push_back(static_cast<std::uint8_t>(cell % 4));
    }
    for (const bool hexadecimal : {true, false}) {
        const std::string text = textOf(map, hexadecimal);
        // CR LF and lower-case digits are read as well.
        std::string crlf;
        for (const char c : text) {
            if (c == '\n') crlf += '\r';
            // Letters are lowered only past the first 120 characters, beyond the heading and size
            // lines, and never as a line's first character, which keeps the D of Data upper-case.
            crlf += c >= 'A' && c <= 'F' && crlf.size() > 120 && crlf.back() != '\n'
                        ? static_cast<char>(c + 32)
                        : c;
        }
        for (const std::string& variant : {text, crlf}) {
            const TileMap back = readTileMap(variant);
            EXPECT_EQ(back.tiles, map.tiles);
            EXPECT_EQ(back.flips, map.flips);
        }
    }
}

// 2 columns, 1 row and 3 tiles give one tile digit (0 to 2, F free) and two-character cells, the
// first at column 6 and the second at column 8.
TEST(TileMap, FaultsNameTheirLine) {
    const std::string head = std::string(Heading) + "Data 2,1,8,8,3\n" + std::string(CellsHeading);
    struct Case {
        std::string text;
        std::string_view failure;
    };
    const Case cases[] = {
        {"Data 8,8\n",
         "line 1: the tile map's line \"Rem Map Size X,Y & Cell Size X,Y & No of tiles\" was "
         "expected"},
        {std::string(Heading) + "Data 2,1,8,8\n",
         "line 2: not a size line \"Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES\""},
        {std::string(Heading) + "Data 0,1,8,8,3\n",
         "line 2: not a size line \"Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES\""},
        {head + "Data 0010\n" + "Data 20\n",
         "line 5, column 6: more cells than its size needs (2)"},
        {head + "Data 0030\n",
         "line 4, column 8: tile 3 flip 0 is outside tiles 0 to 2 and flips 0 to 3"},
        {head + "Data 0014\n",
         "line 4, column 8: tile 1 flip 4 is outside tiles 0 to 2 and flips 0 to 3"},
        {head + "Data 00G0\n",
         "line 4, column 8: not a tile number of 1 hexadecimal digits and a flip digit"},
        {head + "Data 00\n", "line 4: the map holds 1 of the 2 cells its size needs"},
        {head + "Data 0,0,x,0\n", "line 4, column 10: not a decimal number"},
        {head + "Rem more\n", "line 4: a \"Data \" line was expected"},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.text), c.failure) << c.text;
}

// The small map with two banks of two colours, the empty cell's bank 0.
TileMap bankedMap() {
    TileMap map = smallMap(3);
    map.bankCount = 2;
    map.bankColours = 2;
    // bankCount x bankColours = 4 words, those of bank 0 then those of bank 1.
    map.bankWords = {0, 0xF800, 0, 0x07C1};
    map.banks = {0, 1, 1, 0, 1, 0};
    return map;
}

TEST(TileMap, BanksBothWays) {
    const TileMap map = bankedMap();
    const std::string head =
        "Rem Map Size X,Y & Cell Size X,Y & No of tiles & No of banks & Colours per bank\n"
        "Data 3,2,8,8,3,2,2\nRem Bank Data\n";
    // With banks the heading names two more counts and the bank words come before the cells. Each
    // hex cell gains a bank digit: 000 111 221 F00 131 000.
    EXPECT_EQ(textOf(map, true), head +
                                     "Data 0000F800000007C1\n"
                                     "Rem Map Data (Tile No. & Flip & Bank)\n"
                                     "Data 000111221F00131000\n");
    EXPECT_EQ(textOf(map, false), head +
                                      "Data 0,63488,0,1985\n"
                                      "Rem Map Data (Tile No. & Flip & Bank)\n"
                                      "Data 0,0,0,1,1,1,2,2,1,-1,0,0,1,3,1,0,0,0\n");
    for (const bool hexadecimal : {true, false}) {
        const TileMap back = readTileMap(textOf(map, hexadecimal));
        EXPECT_EQ(std::tie(back.tiles, back.flips, back.bankCount, back.bankColours, back.bankWords,
                           back.banks),
                  std::tie(map.tiles, map.flips, map.bankCount, map.bankColours, map.bankWords,
                           map.banks));
    }
    // Without banks the map reads as none.
    EXPECT_EQ(readTileMap(textOf(smallMap(3), true)).bankColours, 0);
}

TEST(TileMap, BankFaultsNameTheirLine) {
    const std::string text = textOf(bankedMap(), true);
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    struct Case {
        std::string text;
        std::string_view failure;
    };
    const Case cases[] = {
        {replaced("Data 0000F800000007C1\n", "Data 0000F800\n"),
         "line 5: the bank table needs 4 colour words"},
        {replaced("F800", "F80G"), "line 4, column 10: the bank table needs 4 colour words"},
        {replaced("000111221F00131000", "000111221F00132000"),
         "line 6, column 18: bank 2 is outside banks 0 to 1"},
        {replaced("3,2,2\n", "3,2,0\n"),
         "line 2: not a size line \"Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES\""},
    };
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.text), c.failure) << c.text;
}

TEST(TileMap, SeveralMapsOfOneFile) {
    const std::string first = textOf(smallMap(3), true);
    const std::string second = textOf(bankedMap(), false);
    // The two maps are joined by one blank line.
    const std::vector<TileMap> maps = readTileMaps(first + "\n" + second);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].tiles, smallMap(3).tiles);
    EXPECT_EQ(maps[1].banks, bankedMap().banks);
    // A fault is placed by its line in the whole file.
    std::string broken = second;
    broken.replace(broken.find("0,0,0,1"), 7, "0,0,0,7");
    try {
        readTileMaps(first + "\n" + broken);
        ADD_FAILURE() << "read";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(messages::Language::English),
                  "line 11, column 12: tile 7 flip 1 is outside tiles 0 to 2 and flips 0 to 3");
    }
}

}  // namespace
}  // namespace quintarel
