/*
 * Tests how a sheet is divided into cells: how many columns and rows fit, how many pixels are left
 * over along each side, and how cells are cut out, tested for transparency and stacked. It also
 * tests that sprite padding widens a bitmap to a multiple of 8 with clear columns.
 */
#include "tile_grid.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "sprite_padding.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Read from the cases, the grid fields are cell width, cell height, margin and spacing. Width 1 +
// 16 + 2 + 15 + 1 = 35 leaves 33 pixels inside the margins: one 16-pixel cell, and the spacing
// plus 15 pixels (17) left over because a second cell does not fit. When the margins take more
// than the whole side, both the count and the left-over are 0, not negative.
TEST(TileGrid, CellsAndLeftOversAlongEachSide) {
    struct Case {
        std::int32_t width, height;
        TileGrid grid;
        std::int32_t columns, rows, leftOverColumns, leftOverRows;
    };
    const Case cases[] = {
        {32, 16, {16, 16, 0, 0}, 2, 1, 0, 0},
        {33, 17, {16, 16, 0, 0}, 2, 1, 1, 1},
        // Margin on every side, spacing only between cells.
        {1 + 16 + 2 + 16 + 1, 18, {16, 16, 1, 2}, 2, 1, 0, 0},
        {1 + 16 + 2 + 15 + 1, 18, {16, 16, 1, 2}, 1, 1, 17, 0},
        {15, 8, {16, 8, 0, 0}, 0, 1, 15, 0},
        {4, 4, {1, 1, 3, 0}, 0, 0, 0, 0},  // the margins take it all
    };
    for (const Case& c : cases) {
        const TileLayout layout = layTiles(c.width, c.height, c.grid);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.leftOverColumns, c.leftOverColumns);
        EXPECT_EQ(layout.leftOverRows, c.leftOverRows);
    }
}

TEST(TileGrid, CellsInReadingOrderPastMarginAndSpacing) {
    // 2 x 2 cells of 1 x 1, margin 1, spacing 1: cells at (1,1), (3,1), (1,3), (3,3).
    WorkingPicture sheet = filledBitmap(5, 5, Black);
    sheet.writePixel(1, 1, Red);
    sheet.writePixel(3, 1, Green);
    sheet.writePixel(1, 3, Blue);
    sheet.writePixel(3, 3, ClearPixel);
    const TileGrid grid{1, 1, 1, 1};
    const TileLayout layout = layTiles(5, 5, grid);
    const PixelColour expected[] = {Red, Green, Blue, ClearPixel};
    // Cell indices run in reading order, left to right and then down, so index 2 is the first cell
    // of the second row.
    for (std::int64_t i = 0; i < 4; ++i)
        EXPECT_EQ(cutCell(sheet, grid, layout, i).readPixel(0, 0), expected[i]);
    // whollyClear holds only when every pixel of the cell is ClearPixel.
    EXPECT_TRUE(whollyClear(cutCell(sheet, grid, layout, 3)));
    EXPECT_FALSE(whollyClear(cutCell(sheet, grid, layout, 2)));
    // stackCells puts the listed cells one below another in the order given, here cell 3 above
    // cell 0, giving a picture 1 wide and 2 high.
    const WorkingPicture stacked = stackCells(sheet, grid, layout, {3, 0});
    EXPECT_EQ(stacked.height(), 2);
    EXPECT_EQ(stacked.readPixel(0, 0), ClearPixel);
    EXPECT_EQ(stacked.readPixel(0, 1), Red);
}

TEST(SpritePadding, WidensToAMultipleOf8WithClearColumns) {
    for (const std::int32_t width : {1, 7, 8, 9, 30}) {
        const WorkingPicture padded = padToSpriteWidth(filledBitmap(width, 2, Red));
        // The expected width: 1 and 7 become 8, 8 stays 8, 9 becomes 16 and 30 becomes 32.
        const std::int32_t want = (width + 7) / 8 * 8;
        ASSERT_EQ(padded.width(), want);
        EXPECT_EQ(padded.height(), 2);
        for (std::int32_t x = 0; x < want; ++x)
            EXPECT_EQ(padded.readPixel(x, 1), x < width ? Red : ClearPixel) << width << ", " << x;
    }
}

}  // namespace
}  // namespace quintarel
