// What --unique costs on a sheet of 65,536 cells of 8 x 8 (2048 x 2048): each
// cell cut and placed, without flips and with both, for a sheet of 300 tiles
// met in every orientation and for one whose every cell is new. Beside it a
// plain count of the same distinct tiles (each cell's smallest orientation
// as a vector, sorted and counted), which must agree, and --banks' packing
// of the tiles' colour sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "fixtures.h"
#include "tile_banks.h"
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

// The distinct tiles counted directly: every cell's orientations as
// vectors, the smallest kept, then sorted and made unique.
void plainCount(benchmark::State& state, bool repeating, std::uint8_t flips) {
    const WorkingPicture& picture = sheet(repeating);
    const TileGrid grid{Cell, Cell, 0, 0};
    const TileLayout layout = layTiles(Side, Side, grid);
    std::int64_t count = 0;
    for (auto _ : state) {
        std::vector<std::vector<std::uint32_t>> cells;
        cells.reserve(static_cast<std::size_t>(layout.cellCount()));
        for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell) {
            const WorkingPicture cut = cutCell(picture, grid, layout, cell);
            std::vector<std::uint32_t> best;
            for (std::uint8_t o = 0; o < 4; ++o) {
                if ((o & ~flips) != 0) continue;
                const WorkingPicture turned = flipped(cut, o);
                std::vector<std::uint32_t> pixels(turned.pixelData(),
                                                  turned.pixelData() + Cell * Cell);
                if (best.empty() || pixels < best) best = std::move(pixels);
            }
            cells.push_back(std::move(best));
        }
        std::sort(cells.begin(), cells.end());
        count = std::unique(cells.begin(), cells.end()) - cells.begin();
    }
    TileSet set(Cell, Cell, flips);
    for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell)
        set.place(cutCell(picture, grid, layout, cell));
    if (set.size() != count) state.SkipWithError("the tile set and the plain count disagree");
    state.counters["tiles"] = static_cast<double>(count);
    state.SetItemsProcessed(state.iterations() * layout.cellCount());
}

// --banks 16x16 over the colour sets of the 65,536 cells of the repeating sheet.
void packSixteenBanks(benchmark::State& state) {
    const WorkingPicture& picture = sheet(true);
    const TileGrid grid{Cell, Cell, 0, 0};
    const TileLayout layout = layTiles(Side, Side, grid);
    std::vector<std::vector<PixelColour>> colours;
    for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell)
        colours.push_back(distinctColours(cutCell(picture, grid, layout, cell)));
    for (auto _ : state) benchmark::DoNotOptimize(packBanks(colours, {16, 16}).banks.size());
    state.SetItemsProcessed(state.iterations() * layout.cellCount());
}

}  // namespace

BENCHMARK_CAPTURE(plainCount, repeats, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainCount, repeats_flips_hv, true, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainCount, all_new_flips_hv, false, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(packSixteenBanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(placeEveryCell, repeats, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(placeEveryCell, repeats_flips_hv, true, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(placeEveryCell, all_new_flips_hv, false, FlipLeftRight | FlipTopBottom)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
