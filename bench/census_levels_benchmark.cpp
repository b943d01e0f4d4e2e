// What `quintarel info` costs per pixel on a 4096 x 4096 picture: the census
// at every reduction level in one pass, beside the way it used to be done (a
// reduced copy of the picture and its census, level after level).
#include <benchmark/benchmark.h>

#include "census_levels.h"
#include "colour_census.h"
#include "colour_reduction.h"
#include "fixtures.h"

namespace {

using namespace quintarel;

constexpr std::int32_t Side = 4096;

// Both pictures are built on the first call and kept for the rest of the process; 0 picks the
// picture of all colours and any other value picks the 256-colour one, so 256 is the only other
// count that means what it says.
const WorkingPicture& noise(std::uint32_t colours) {
    static const WorkingPicture full = testing::noiseBitmap(Side, Side);
    static const WorkingPicture most = testing::noiseBitmap(Side, Side, 256);
    return colours == 0 ? full : most;
}

// Items are iterations times 4096 × 4096 = 16,777,216 pixels; the inverted, iteration-invariant
// rate turns that into seconds per pixel, so 50 ms an iteration shows as about 3 ns.
void countPixels(benchmark::State& state) {
    const double pixels = double(Side) * Side;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The timed pass takes the census at every level from the one picture, reading it in place without
// copying it.
void everyLevel(benchmark::State& state, std::uint32_t colours) {
    const auto& picture = noise(colours);
    for (auto _ : state) {
        const auto levels = censusAtEveryLevel(picture, takeSize(picture));
        benchmark::DoNotOptimize(levels);
    }
    countPixels(state);
}

void copyPerLevel(benchmark::State& state, std::uint32_t colours) {
    const auto& original = noise(colours);
    for (auto _ : state) {
        // Each level starts from a fresh copy of the original, so no reduction feeds the next
        // level; an empty entry leaves the copy as read.
        for (const auto reduction : CensusLevels) {
            WorkingPicture picture = original;
            const PictureSize size = takeSize(picture);
            if (reduction) reduceColours(picture, size, *reduction);
            // New tables for each level, so no census starts from what the last one counted.
            ColourTables tables;
            benchmark::DoNotOptimize(takeCensus(picture, size, tables));
        }
    }
    countPixels(state);
}

void EveryLevelOnePassNoise(benchmark::State& state) { everyLevel(state, 0); }
void EveryLevelOnePass256Colours(benchmark::State& state) { everyLevel(state, 256); }
void CopyAndCensusPerLevelNoise(benchmark::State& state) { copyPerLevel(state, 0); }
void CopyAndCensusPerLevel256Colours(benchmark::State& state) { copyPerLevel(state, 256); }

BENCHMARK(EveryLevelOnePassNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryLevelOnePass256Colours)->Unit(benchmark::kMillisecond);
// Three iterations only, since each one copies 64 MiB per level before counting.
BENCHMARK(CopyAndCensusPerLevelNoise)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CopyAndCensusPerLevel256Colours)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
