/*
 * Works out how a sprite sheet divides into equal cells inside its margin and gutters, then cuts
 * cells out as bitmaps of their own. layTiles calls along once per axis. cutCell and stackCells
 * use its column count to turn a reading-order index into a position, so they need the layout made
 * for the same sheet and grid.
 */
#include "tile_grid.h"

#include <algorithm>

namespace quintarel {

namespace {

// Cells along one side, and the pixels after the last one.
struct Along {
    std::int32_t count = 0;
    std::int32_t leftOver = 0;
};

// n cells take n*cell + (n-1)*spacing pixels, so at most (inside + spacing) / (cell + spacing)
// fit. Example: side 100, margin 2, cell 16, spacing 1 gives inside 96, count 97 / 17 = 5, used 84
// and 12 left over. Working in 64 bits keeps 2*margin and the products from overflowing.
Along along(std::int64_t side, std::int64_t cell, std::int64_t margin, std::int64_t spacing) {
    const std::int64_t inside = side - 2 * margin;
    // When there is no room for one cell, or the margins exceed the side, there are no cells and
    // the leftover is never negative.
    if (inside < cell) return {0, static_cast<std::int32_t>(std::max<std::int64_t>(inside, 0))};
    const std::int64_t count = (inside + spacing) / (cell + spacing);
    const std::int64_t used = count * cell + (count - 1) * spacing;
    return {static_cast<std::int32_t>(count), static_cast<std::int32_t>(inside - used)};
}

}  // namespace

TileLayout layTiles(std::int32_t width, std::int32_t height, const TileGrid& grid) {
    const Along across = along(width, grid.cellWidth, grid.margin, grid.spacing);
    const Along down = along(height, grid.cellHeight, grid.margin, grid.spacing);
    return {across.count, down.count, across.leftOver, down.leftOver};
}

WorkingPicture cutCell(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                       std::int64_t index) {
    const std::uint32_t* from = sheet.pixelData();
    const auto sheetWidth = static_cast<std::size_t>(sheet.width());
    const auto width = static_cast<std::size_t>(grid.cellWidth);
    const auto height = static_cast<std::size_t>(grid.cellHeight);
    // index must be below layout.cellCount(), because the sheet is read without bounds checks.
    const auto column = static_cast<std::size_t>(index % layout.columns);
    const auto row = static_cast<std::size_t>(index / layout.columns);
    const std::size_t left = static_cast<std::size_t>(grid.margin) +
                             column * (width + static_cast<std::size_t>(grid.spacing));
    const std::size_t top = static_cast<std::size_t>(grid.margin) +
                            row * (height + static_cast<std::size_t>(grid.spacing));
    PixelBuffer pixels(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // Each row of the cell is a contiguous run of the sheet's row, so it is copied whole.
        const std::uint32_t* start = from + (top + y) * sheetWidth + left;
        std::copy(start, start + width, pixels.data() + y * width);
    }
    return WorkingPicture::bitmap(grid.cellWidth, grid.cellHeight, std::move(pixels));
}

WorkingPicture stackCells(const WorkingPicture& sheet, const TileGrid& grid,
                          const TileLayout& layout, const std::vector<std::int64_t>& cells) {
    const std::size_t cellPixels =
        static_cast<std::size_t>(grid.cellWidth) * static_cast<std::size_t>(grid.cellHeight);
    // Cells of one width stacked vertically lie one after another in the buffer, so each cut cell
    // is copied as a single block.
    PixelBuffer pixels(cellPixels * cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const WorkingPicture cell = cutCell(sheet, grid, layout, cells[i]);
        std::copy(cell.pixelData(), cell.pixelData() + cellPixels, pixels.data() + i * cellPixels);
    }
    return WorkingPicture::bitmap(grid.cellWidth,
                                  static_cast<std::int32_t>(grid.cellHeight * cells.size()),
                                  std::move(pixels));
}

bool whollyClear(const WorkingPicture& picture) {
    const std::uint32_t* pixel = picture.pixelData();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    return std::all_of(pixel, pixel + count,
                       [](std::uint32_t p) { return p == static_cast<std::uint32_t>(ClearPixel); });
}

}  // namespace quintarel
