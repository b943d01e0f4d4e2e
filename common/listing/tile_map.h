#pragma once
// The map of a sheet cut into tiles: for every cell in reading order, the
// tile drawn there and how it is mirrored, or no tile (an empty cell left
// out). As lines:
//
//   Rem Map Size X,Y & Cell Size X,Y & No of tiles
//   Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES
//   Rem Map Data (Tile No. & Flip)
//   Data ...
//
// Each cell is two numbers: its tile, then its flip bits (1 mirrored
// left-right, 2 top-bottom). Hexadecimal gives the tile in as many digits as
// TILES takes and the flips in one, packed like every listing's data lines;
// an empty cell's tile is all F. Decimal separates them with ",", an empty
// cell's tile is -1.
//
// With sub-palettes the size line also gives the banks and the colours of
// each, the bank table follows it, and each cell has a third number, its
// bank (hexadecimal: as many digits as BANKS takes):
//
//   Rem Map Size X,Y & Cell Size X,Y & No of tiles & No of banks & Colours per bank
//   Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES,BANKS,COLOURS
//   Rem Bank Data
//   Data ...            (BANKS x COLOURS colour words, bank after bank; unused slots 0)
//   Rem Map Data (Tile No. & Flip & Bank)
//   Data ...

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"

namespace quintarel {

inline constexpr std::string_view TileMapSizeRem = "Rem Map Size X,Y & Cell Size X,Y & No of tiles";
inline constexpr std::string_view TileMapCellsRem = "Rem Map Data (Tile No. & Flip)";
inline constexpr std::string_view TileMapBankSizeRem =
    "Rem Map Size X,Y & Cell Size X,Y & No of tiles & No of banks & Colours per bank";
inline constexpr std::string_view TileMapBankTableRem = "Rem Bank Data";
inline constexpr std::string_view TileMapBankCellsRem = "Rem Map Data (Tile No. & Flip & Bank)";

struct TileMap {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int64_t tileCount = 0;       // the tiles the numbers refer to
    std::vector<std::int64_t> tiles;  // by cell; NoTile for an empty cell
    std::vector<std::uint8_t> flips;  // by cell
    // With banks: how many, the colours of each, their colour words (bank
    // after bank, bankColours each) and each cell's bank (0 for an empty one).
    std::int32_t bankCount = 0;
    std::int32_t bankColours = 0;
    std::vector<std::int32_t> bankWords;
    std::vector<std::int32_t> banks;

    static constexpr std::int64_t NoTile = -1;
};

void writeTileMap(const TileMap& map, bool hexadecimal, LineSink& sink);

// The map read back from the lines writeTileMap writes (CR LF, trailing
// blanks and blank lines, lower-case digits accepted). Throws a listing fault
// naming the line of the first fault.
TileMap readTileMap(std::string_view text);

// Every map of a file that holds several one after another (as --map
// writes a run's sheets), each beginning at its size heading.
std::vector<TileMap> readTileMaps(std::string_view text);

}  // namespace quintarel
