// Velorin's operations on a 4096 x 4096 picture of noise: the reductions,
// the census with few and with the most colours, and the listing into memory;
// and quintarel's census of rows on one and two threads, with the plain loops
// and with the vector ones.
#include <benchmark/benchmark.h>

#include "colour_census.h"
#include "colour_reduction.h"
#include "fixtures.h"
#include "indexed_listing.h"
#include "picture_rows.h"
#include "row_census.h"
#include "text_box_lines.h"
#include "vector_level.h"

namespace {

using namespace quintarel;

constexpr std::int32_t Side = 4096;

// Three pictures made once: 0 gives all colours, 16 the few, and any other value the 256-colour
// picture.
const WorkingPicture& noise(std::uint32_t colours) {
    static const WorkingPicture full = testing::noiseBitmap(Side, Side);
    static const WorkingPicture few = testing::noiseBitmap(Side, Side, 16);
    static const WorkingPicture most = testing::noiseBitmap(Side, Side, 256);
    return colours == 0 ? full : colours == 16 ? few : most;
}

// Seconds per pixel over 16,777,216 pixels an iteration: the invariant rate, inverted, divides the
// time by iterations times pixels.
void countPixels(benchmark::State& state) {
    const double pixels = double(Side) * Side;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void reduction(benchmark::State& state, Reduction reduction) {
    WorkingPicture picture;
    for (auto _ : state) {
        state.PauseTiming();
        // The reduction works in place, so the untimed copy is needed; without it every later pass
        // would reduce a picture that is already reduced.
        picture = noise(0);  // every pass starts from all colours
        state.ResumeTiming();
        reduceColours(picture, takeSize(picture), reduction);
        benchmark::DoNotOptimize(picture.pixelData());
    }
    countPixels(state);
}

void ReduceTo32768(benchmark::State& state) { reduction(state, Reduction::To32768); }
void ReduceTo4096(benchmark::State& state) { reduction(state, Reduction::To4096); }
void ReduceTo512(benchmark::State& state) { reduction(state, Reduction::To512); }
void ReduceTo64(benchmark::State& state) { reduction(state, Reduction::To64); }

void census(benchmark::State& state, std::uint32_t colours) {
    const auto& picture = noise(colours);
    // The tables are reused across passes and checked after the loop: their colour count must
    // equal the picture's colours, 16 or 256, or the run is marked as failed.
    ColourTables tables;
    for (auto _ : state) {
        const CensusResult result = takeCensus(picture, takeSize(picture), tables);
        benchmark::DoNotOptimize(result);
    }
    if (tables.ColourCount != static_cast<std::int32_t>(colours))
        state.SkipWithError("unexpected colour count");
    countPixels(state);
}

void CensusOf16Colours(benchmark::State& state) { census(state, 16); }
void CensusOf256Colours(benchmark::State& state) { census(state, 256); }

// Arguments: threads, and 1 for the vector loops (0: plain).
void RowCensusOf256Colours(benchmark::State& state) {
    const auto& picture = noise(256);
    // The second argument picks what VectorLevelCap is given: Avx512 for 1, Plain for 0; the
    // object lasts for the whole benchmark.
    const VectorLevelCap cap(state.range(1) != 0 ? VectorLevel::Avx512 : VectorLevel::Plain);
    ColourTables tables;
    SlotBytes slots;
    for (auto _ : state) {
        // Fresh rows each pass, made inside the timed region, so building them is counted with the
        // census.
        testing::PictureRows rows(picture);
        const CensusResult result =
            takeCensusOfRows(rows, {}, tables, slots, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(result);
    }
    if (tables.ColourCount != 256) state.SkipWithError("unexpected colour count");
    countPixels(state);
}

void listing(benchmark::State& state, bool hexadecimal) {
    const auto& picture = noise(256);
    const PictureSize size = takeSize(picture);
    ColourTables tables;
    // The census fills the tables that checkIndexedListing and the listing both read, so it must
    // come before either.
    takeCensus(picture, size, tables);
    const IndexedListingInput input{{.hexadecimal = hexadecimal, .sprite = true}, "0", "256"};
    const IndexedCheckResult check = checkIndexedListing(size, input, tables);
    // A failed check marks the run skipped rather than timing a listing that was refused.
    if (check.outcome != IndexedCheck::Ok) state.SkipWithError("checks failed");
    // One pass beforehand, so the box's buffer is already grown: fresh pages
    // cost far more than the listing itself and belong to the box.
    TextBoxLines lines(Unlimited);
    writeIndexedListing(picture, size, input, check, tables, lines);
    for (auto _ : state) {
        // Each pass starts from an empty box, so every pass writes the whole listing again.
        lines.clear();
        const IndexedListingResult result =
            writeIndexedListing(picture, size, input, check, tables, lines);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(lines.text().data());
    }
    countPixels(state);
}

void IndexedListingHexadecimal(benchmark::State& state) { listing(state, true); }
void IndexedListingDecimal(benchmark::State& state) { listing(state, false); }

BENCHMARK(ReduceTo32768)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceTo4096)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceTo512)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceTo64)->Unit(benchmark::kMillisecond);
BENCHMARK(CensusOf16Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(CensusOf256Colours)->Unit(benchmark::kMillisecond);
// Four runs: one and two threads, each with the plain loops and with the vector ones.
BENCHMARK(RowCensusOf256Colours)
    ->ArgNames({"threads", "vectors"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IndexedListingHexadecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexedListingDecimal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
