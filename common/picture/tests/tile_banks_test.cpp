#include "tile_banks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "fixtures.h"

namespace quintarel {
namespace {

using Colours = std::vector<PixelColour>;
using Banks = std::vector<Colours>;

// Four tiles whose sets share colours, and one that shares none.
const std::vector<Colours> Tiles = {{2, 1}, {5, 6}, {3, 2, 1}, {4, 3, 2}, {1}};

TEST(TileBanks, SetsThatShareColoursShareABank) {
    const TileBanks packed = packBanks(Tiles, {2, 4});
    ASSERT_EQ(packed.fault, BankFault::None);
    // The three-colour sets first, then {1, 2} and {1} within them; {5, 6} finds no room.
    EXPECT_EQ(packed.banks, (Banks{{1, 2, 3, 4}, {5, 6}}));
    EXPECT_EQ(packed.bankOf, (std::vector<std::int32_t>{0, 1, 0, 0, 0}));
}

TEST(TileBanks, FaultsNameTheFirstTileThatDoesNotFit) {
    struct Case {
        std::vector<Colours> tiles;
        BankShape shape;
        BankFault fault;
        std::size_t tile;
    };
    const Case cases[] = {
        {Tiles, {1, 4}, BankFault::TooManyBanks, 1},  // one bank short
        {Tiles, {2, 2}, BankFault::TooColourful, 2},  // three colours in a bank of two
        // The transparent slot takes one of the four: four opaque colours no longer fit.
        {{{1, ClearPixel}, {1, 2, 3, 4}}, {4, 4}, BankFault::TooColourful, 1},
        {{{7}, {1, 2}, {3, 4}, {1, 2}}, {2, 2}, BankFault::TooManyBanks, 0},
    };
    for (const Case& c : cases) {
        const TileBanks packed = packBanks(c.tiles, c.shape);
        EXPECT_EQ(packed.fault, c.fault) << c.shape.banks << "x" << c.shape.colours;
        EXPECT_EQ(packed.tile, c.tile) << c.shape.banks << "x" << c.shape.colours;
        EXPECT_TRUE(packed.banks.empty());
    }
}

TEST(TileBanks, TheTransparentSlotIsSlotZeroOfEveryBank) {
    const TileBanks packed = packBanks({{1, 2, 3}, {ClearPixel, 4, 5}, {6}}, {2, 4});
    ASSERT_EQ(packed.fault, BankFault::None);
    EXPECT_EQ(packed.banks, (Banks{{ClearPixel, 1, 2, 3}, {ClearPixel, 4, 5, 6}}));
    EXPECT_EQ(packed.bankOf, (std::vector<std::int32_t>{0, 1, 1}));
    // Without a transparent pixel no slot is kept for one.
    EXPECT_EQ(packBanks({{1, 2, 3}, {4}}, {1, 4}).banks, (Banks{{1, 2, 3, 4}}));
}

TEST(TileBanks, EqualSetsInAnyOrderGiveEqualBanks) {
    const TileBanks first = packBanks(Tiles, {2, 4});
    std::vector<std::size_t> order(Tiles.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        std::vector<Colours> tiles;
        for (const std::size_t i : order) {
            Colours colours = Tiles[i];
            std::rotate(colours.begin(), colours.begin() + 1, colours.end());
            tiles.push_back(colours);
        }
        const TileBanks packed = packBanks(tiles, {2, 4});
        ASSERT_EQ(packed.banks, first.banks);
        for (std::size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(packed.bankOf[i], first.bankOf[order[i]]);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(TileBanks, DistinctColoursOfAPicture) {
    using namespace quintarel::testing;
    const WorkingPicture cell = bitmapFromRows({{Red, ClearPixel, Red}, {Blue, Red, ClearPixel}});
    Colours expected{Red, Blue, ClearPixel};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(distinctColours(cell), expected);
}

}  // namespace
}  // namespace quintarel
