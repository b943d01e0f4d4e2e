// What --unique costs on a sheet of 65,536 cells of 8 x 8 (2048 x 2048): each
// cell cut and placed, without flips and with both, for a sheet of 300 tiles
// met in every orientation and for one whose every cell is new.
#include <benchmark/benchmark.h>

#include "fixtures.h"
#include "tile_set.h"

namespace {

using namespace quintarel;

constexpr std::int32_t Side = 2048;
constexpr std::int32_t Cell = 8;

// 300 tiles of 4 colours, each cell one of them mirrored at random.
WorkingPicture repeatingSheet() {
    const auto words = testing::randomWords(300 * 64 + 65536, 3);
    const PixelColour colours[] = {testing::Black, testing::Red, testing::Green, testing::Blue};
    PixelBuffer pixels(static_cast<std::size_t>(Side) * Side);
    const std::size_t columns = Side / Cell;
    for (std::size_t cell = 0; cell < columns * columns; ++cell) {
        const std::uint64_t pick = words[300 * 64 + cell];
        const std::size_t tile = pick % 300;
        const auto flips = static_cast<std::uint8_t>((pick >> 16) & 3);
        for (std::size_t y = 0; y < Cell; ++y)
            for (std::size_t x = 0; x < Cell; ++x) {
                const std::size_t sy = (flips & FlipTopBottom) != 0 ? Cell - 1 - y : y;
                const std::size_t sx = (flips & FlipLeftRight) != 0 ? Cell - 1 - x : x;
                const std::size_t left = cell % columns * Cell, top = cell / columns * Cell;
                pixels[(top + y) * Side + left + x] =
                    colours[words[tile * 64 + sy * Cell + sx] % 4];
            }
    }
    return WorkingPicture::bitmap(Side, Side, std::move(pixels));
}

const WorkingPicture& sheet(bool repeating) {
    static const WorkingPicture repeats = repeatingSheet();
    static const WorkingPicture noise = testing::noiseBitmap(Side, Side);
    return repeating ? repeats : noise;
}

void placeEveryCell(benchmark::State& state, bool repeating, std::uint8_t flips) {
    const WorkingPicture& picture = sheet(repeating);
    const TileGrid grid{Cell, Cell, 0, 0};
    const TileLayout layout = layTiles(Side, Side, grid);
    for (auto _ : state) {
        TileSet set(Cell, Cell, flips);
        for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell)
            set.place(cutCell(picture, grid, layout, cell));
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * layout.cellCount());
}

}  // namespace

BENCHMARK_CAPTURE(placeEveryCell, repeats, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(placeEveryCell, repeats_flips_hv, true, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(placeEveryCell, all_new_flips_hv, false, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
