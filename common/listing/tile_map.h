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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"

namespace quintarel {

inline constexpr std::string_view TileMapSizeRem = "Rem Map Size X,Y & Cell Size X,Y & No of tiles";
inline constexpr std::string_view TileMapCellsRem = "Rem Map Data (Tile No. & Flip)";

struct TileMap {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int64_t tileCount = 0;       // the tiles the numbers refer to
    std::vector<std::int64_t> tiles;  // by cell; NoTile for an empty cell
    std::vector<std::uint8_t> flips;  // by cell

    static constexpr std::int64_t NoTile = -1;
};

void writeTileMap(const TileMap& map, bool hexadecimal, LineSink& sink);

// The map read back from the lines writeTileMap writes (CR LF, trailing
// blanks and blank lines, lower-case digits accepted). Throws a listing fault
// naming the line of the first fault.
TileMap readTileMap(std::string_view text);

}  // namespace quintarel
