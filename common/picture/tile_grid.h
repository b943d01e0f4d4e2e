#pragma once
// Sprite sheets: a picture cut into cells of one size, as tile-map editors
// describe a tileset. The margin is the border around the whole sheet, on
// every side; the spacing the gutter between two neighbouring cells.

#include <cstdint>
#include <vector>

#include "working_picture.h"

namespace quintarel {

struct TileGrid {
    std::int32_t cellWidth = 0;  // 1 or more
    std::int32_t cellHeight = 0;
    std::int32_t margin = 0;  // 0 or more
    std::int32_t spacing = 0;
};

// How a sheet of a given size falls into cells.
struct TileLayout {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // Pixels inside the margin at the right and bottom that are too few for
    // a whole cell.
    std::int32_t leftOverColumns = 0;
    std::int32_t leftOverRows = 0;

    std::int64_t cellCount() const { return std::int64_t{columns} * rows; }
};

TileLayout layTiles(std::int32_t width, std::int32_t height, const TileGrid& grid);

// Cell `index` in reading order (rows top to bottom, each left to right), a
// bitmap of its own. Throws PlatformError for an icon or metafile.
WorkingPicture cutCell(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                       std::int64_t index);

// The given cells one below another, in the order given: one picture whose
// scan meets the cells' pixels in that order, for a census over all of them.
WorkingPicture stackCells(const WorkingPicture& sheet, const TileGrid& grid,
                          const TileLayout& layout, const std::vector<std::int64_t>& cells);

// True when every pixel is ClearPixel (a cell with nothing drawn in it).
bool whollyClear(const WorkingPicture& picture);

}  // namespace quintarel
