/*
 * Tests TileSet, which gives each cell placed in it a tile index, the flips that turn that tile
 * into the cell, and whether the tile is new. A cell matches an earlier tile unflipped or through
 * any mirror the set allows. Also tests that a symmetric cell is placed without a flip, that cells
 * with equal hashes are compared pixel by pixel, and what flipped produces.
 */
#include "tile_set.h"

#include <gtest/gtest.h>

#include <tuple>

#include "fixtures.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// 2 x 2 cells: A is no mirror of itself; its mirrors are the other three.
const WorkingPicture A = bitmapFromRows({{Red, Green}, {Blue, Black}});
// B is a second, unrelated cell. Its four pixels are not all different, but no mirror of it equals
// A or any mirror of A.
const WorkingPicture B = bitmapFromRows({{White, White}, {White, Red}});
// Both mirrors at once, which turns a cell through 180 degrees.
constexpr std::uint8_t Both = FlipLeftRight | FlipTopBottom;

// Places the cells in order into a fresh 2 x 2 set with the given flips allowed, and records each
// result as (tile, flips, first).
std::vector<std::tuple<std::int64_t, int, bool>> placeAll(
    std::uint8_t flips, const std::vector<WorkingPicture>& cells) {
    TileSet set(2, 2, flips);
    std::vector<std::tuple<std::int64_t, int, bool>> out;
    for (const auto& cell : cells) {
        const TilePlacement p = set.place(cell);
        out.emplace_back(p.tile, p.flips, p.first);
    }
    return out;
}

// With only FlipLeftRight allowed: A is tile 0 and B is tile 1. A mirrored left to right is tile 0
// with flips 1, and A again is tile 0 unflipped. A mirrored top to bottom cannot be reached from
// tile 0, so it becomes tile 2. A mirrored both ways is tile 2 mirrored left to right, and B
// mirrored both ways becomes tile 3.
TEST(TileSet, RepeatsAndMirrorsByTheFlipsAllowed) {
    const std::vector<WorkingPicture> cells = {A,
                                               B,
                                               flipped(A, FlipLeftRight),
                                               A,
                                               flipped(A, FlipTopBottom),
                                               flipped(A, Both),
                                               flipped(B, Both)};
    using P = std::tuple<std::int64_t, int, bool>;
    struct Case {
        std::uint8_t flips;
        std::vector<P> placed;
    };
    const Case cases[] = {
        {0,
         {P{0, 0, true}, P{1, 0, true}, P{2, 0, true}, P{0, 0, false}, P{3, 0, true}, P{4, 0, true},
          P{5, 0, true}}},
        {FlipLeftRight,
         {P{0, 0, true}, P{1, 0, true}, P{0, 1, false}, P{0, 0, false}, P{2, 0, true},
          P{2, 1, false}, P{3, 0, true}}},
        {FlipTopBottom,
         {P{0, 0, true}, P{1, 0, true}, P{2, 0, true}, P{0, 0, false}, P{0, 2, false},
          P{2, 2, false}, P{3, 0, true}}},
        {Both,
         {P{0, 0, true}, P{1, 0, true}, P{0, 1, false}, P{0, 0, false}, P{0, 2, false},
          P{0, 3, false}, P{1, 3, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.flips});
        EXPECT_EQ(placeAll(c.flips, cells), c.placed);
    }
}

TEST(TileSet, ACellEqualToItselfMirroredIsPlacedUnflipped) {
    // Symmetric left-right: placed again without a flip, never as its mirror.
    const WorkingPicture symmetric = bitmapFromRows({{Red, Red}, {Blue, Blue}});
    TileSet set(2, 2, Both);
    // Matching tries no flip first, so a cell equal to its own mirror never gets that mirror's
    // flip.
    EXPECT_EQ(set.place(symmetric).flips, 0);
    const TilePlacement again = set.place(symmetric);
    EXPECT_EQ(std::tie(again.tile, again.flips, again.first), std::make_tuple(0, 0, false));
    // Its top-bottom mirror is the same tile mirrored that way.
    EXPECT_EQ(set.place(flipped(symmetric, FlipTopBottom)).flips, FlipTopBottom);
    // The symmetric cell, placed again and mirrored, made only one tile.
    EXPECT_EQ(set.size(), 1);
}

// With only 64 possible cells, equal hashes and mirror matches are common. The check is that each
// placement, redrawn from its stored tile, equals the cell exactly.
TEST(TileSet, EqualHashesAreComparedExactly) {
    // Many cells, few of them alike: every placement drawn from its tile is the cell.
    TileSet set(3, 2, Both);
    std::vector<WorkingPicture> tiles;
    const auto words = randomWords(400, 7);
    for (const std::uint64_t word : words) {
        // Six pixels of two colours: 64 cells in all, so many alike and mirrored.
        PixelBuffer pixels(6);
        // Bit i of the word chooses Red or Blue for pixel i.
        for (std::size_t i = 0; i < 6; ++i) pixels[i] = ((word >> i) & 1) != 0 ? Red : Blue;
        const WorkingPicture cell = WorkingPicture::bitmap(3, 2, std::move(pixels));
        const TilePlacement p = set.place(cell);
        if (p.first) {
            // New tiles are numbered in order from 0, so a first placement takes the next index,
            // equal to the count kept so far.
            ASSERT_EQ(p.tile, static_cast<std::int64_t>(tiles.size()));
            tiles.push_back(cell);
        }
        // Applying the placement's flips to the stored tile must give back the cell pixel for
        // pixel.
        const WorkingPicture drawn = flipped(tiles[static_cast<std::size_t>(p.tile)], p.flips);
        ASSERT_TRUE(std::equal(drawn.pixelData(), drawn.pixelData() + 6, cell.pixelData()));
    }
    EXPECT_EQ(set.size(), static_cast<std::int64_t>(tiles.size()));
}

// Left to right reverses each row, top to bottom swaps the rows, and Both does the two together.
TEST(TileSet, FlippedMirrorsEachWay) {
    const WorkingPicture cell = bitmapFromRows({{Red, Green, Blue}, {Black, White, Red}});
    const auto rows = [](const WorkingPicture& p) {
        return std::vector<std::uint32_t>(p.pixelData(), p.pixelData() + 6);
    };
    EXPECT_EQ(rows(flipped(cell, FlipLeftRight)),
              rows(bitmapFromRows({{Blue, Green, Red}, {Red, White, Black}})));
    EXPECT_EQ(rows(flipped(cell, FlipTopBottom)),
              rows(bitmapFromRows({{Black, White, Red}, {Red, Green, Blue}})));
    EXPECT_EQ(rows(flipped(cell, Both)),
              rows(bitmapFromRows({{Red, White, Black}, {Blue, Green, Red}})));
}

}  // namespace
}  // namespace quintarel
