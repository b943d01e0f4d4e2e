#pragma once
// How a listing command shapes each picture before it is listed: cut into
// the cells of a sheet (each distinct tile once with unique), and widened to sprite data's width.

#include <cstdint>
#include <optional>
#include <string>

#include "tile_banks.h"
#include "tile_grid.h"

namespace quintarel::cli {

// The frames of an animation --frame takes, both ends included.
struct FrameRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

struct SpriteShape {
    bool pad = false;                  // widen to a multiple of 8 with clear columns
    std::optional<TileGrid> tiles;     // each cell listed as its own picture
    bool skipEmpty = false;            // leave out cells that are wholly clear
    std::optional<FrameRange> frames;  // only these frames of an animation
    bool unique = false;               // a cell like an earlier one is not listed again
    std::uint8_t flips = 0;            // and with these flip bits, one like it mirrored
    // Where the tile map goes: a file for every picture's map, or "-" for
    // DIR/NAME.map.txt beside the tiles.
    std::optional<std::string> map;
    std::optional<BankShape> banks;  // every tile's colours within one of these sub-palettes
};

}  // namespace quintarel::cli
