// The direct listing of a 4096 x 4096 picture of noise into memory.
#include <benchmark/benchmark.h>

#include "direct_listing.h"
#include "fixtures.h"
#include "text_box_lines.h"

namespace {

using namespace quintarel;

const WorkingPicture& noise() {
    static const WorkingPicture picture = testing::noiseBitmap(4096, 4096);
    return picture;
}

void directListing(benchmark::State& state, bool hexadecimal) {
    const auto& picture = noise();
    const PictureSize size = takeSize(picture);
    ListingOptions options;
    options.hexadecimal = hexadecimal;
    TextBoxLines lines(Unlimited);
    // Once untimed, so that the timed runs reuse the grown buffer instead of
    // paying for first-touch page faults.
    writeDirectListing(picture, size, options, lines);
    for (auto _ : state) {
        lines.clear();
        writeDirectListing(picture, size, options, lines);
        benchmark::DoNotOptimize(lines.text().data());
    }
    const double pixels = double(size.PictureWidth) * size.PictureHeight;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DirectListingHexadecimal(benchmark::State& state) { directListing(state, true); }
void DirectListingDecimal(benchmark::State& state) { directListing(state, false); }

BENCHMARK(DirectListingHexadecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectListingDecimal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
