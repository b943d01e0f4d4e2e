#include "tile_map.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform_error.h"
#include "text_box_lines.h"

namespace quintarel {
namespace {

std::string textOf(const TileMap& map, bool hexadecimal) {
    TextBoxLines lines(Unlimited);
    writeTileMap(map, hexadecimal, lines);
    return lines.text();
}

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
    return {
        3, 2, 8, 8, tileCount, {0, 1, tileCount - 1, TileMap::NoTile, 1, 0}, {0, 1, 2, 0, 3, 0}};
}

constexpr std::string_view Heading = "Rem Map Size X,Y & Cell Size X,Y & No of tiles\n";
constexpr std::string_view CellsHeading = "Rem Map Data (Tile No. & Flip)\n";

TEST(TileMap, TileDigitsLeaveAllFForAnEmptyCell) {
    struct Case {
        std::int64_t tileCount;
        bool hexadecimal;
        std::string_view data;
    };
    const Case cases[] = {
        {15, true, "Data 0011E2F01300\n"},  // one digit: tile 14 is E, F no tile
        {16, true, "Data 0000110F2FF0013000\n"},
        {16, false, "Data 0,0,1,1,15,2,-1,0,1,3,0,0\n"},
    };
    for (const Case& c : cases) {
        const std::string text = textOf(smallMap(c.tileCount), c.hexadecimal);
        EXPECT_EQ(text, std::string(Heading) + "Data 3,2,8,8," + std::to_string(c.tileCount) +
                            "\n" + std::string(CellsHeading) + std::string(c.data));
        const TileMap back = readTileMap(text);
        const TileMap map = smallMap(c.tileCount);
        EXPECT_EQ(std::tie(back.columns, back.rows, back.cellWidth, back.cellHeight, back.tileCount,
                           back.tiles, back.flips),
                  std::tie(map.columns, map.rows, map.cellWidth, map.cellHeight, map.tileCount,
                           map.tiles, map.flips));
    }
}

TEST(TileMap, ManyCellsOverSeveralLinesBothWays) {
    TileMap map{300, 1, 1, 1, 70000, {}, {}};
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

}  // namespace
}  // namespace quintarel
