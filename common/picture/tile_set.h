#pragma once
// The distinct tiles of a run's cells, in the order each first appears: a
// cell equal to an earlier tile, or with the flips allowed equal to one
// mirrored, is placed as that tile. Cells are looked up by a hash of their
// pixels (with flips, the smallest of the allowed orientations' hashes, so
// that every orientation of a tile meets the same candidates), then compared
// exactly.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "tile_grid.h"
#include "working_picture.h"

namespace quintarel {

// Flip bits of a placement: the tile is drawn mirrored left-right, top-bottom, or both.
inline constexpr std::uint8_t FlipLeftRight = 1;
inline constexpr std::uint8_t FlipTopBottom = 2;

struct TilePlacement {
    std::int64_t tile = 0;
    std::uint8_t flips = 0;  // FlipLeftRight | FlipTopBottom
    bool first = false;      // the cell is the tile's first appearance
};

class TileSet {
  public:
    // `flips`: the flip bits a cell may be placed with; every cell has the
    // same size, `width` x `height`.
    TileSet(std::int32_t width, std::int32_t height, std::uint8_t flips);

    // The cell's tile: an earlier one (unflipped before mirrored left-right,
    // top-bottom, then both), or a new one numbered next. `cell` must be a
    // bitmap of the set's size.
    TilePlacement place(const WorkingPicture& cell);

    std::int64_t size() const { return static_cast<std::int64_t>(count_); }

  private:
    using Pixels = const std::uint32_t*;
    std::uint64_t hashOf(Pixels pixels, std::uint8_t orientation) const;
    bool equalFlipped(Pixels cell, Pixels tile, std::uint8_t orientation) const;

    std::int32_t width_;
    std::int32_t height_;
    std::uint8_t flips_;
    std::size_t cellPixels_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> pixels_;  // every tile's pixels, one after another
    std::unordered_multimap<std::uint64_t, std::size_t> byHash_;
};

// How many distinct tiles the given cells of a sheet make with those flips.
std::int64_t countTiles(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                        const std::vector<std::int64_t>& cells, std::uint8_t flips);

// A picture mirrored by flip bits: the cell a placement draws from its tile.
WorkingPicture flipped(const WorkingPicture& picture, std::uint8_t flips);

}  // namespace quintarel
