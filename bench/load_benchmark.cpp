// Decoding BMP files from memory: the 24-bit path is one tight loop per row.

#include <benchmark/benchmark.h>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bmp_reader.h"
#include "bmp_writer.h"
#include "fixtures.h"

namespace {

void reportPerPixel(benchmark::State& state, std::int64_t pixels) {
    state.SetItemsProcessed(state.iterations() * pixels);
    // Seconds per pixel: shown with an SI prefix, so "1.5n" is 1.5 ns.
    state.counters["time_per_pixel"] = benchmark::Counter(
        static_cast<double>(pixels),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void DecodeNoise24(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    const std::vector<std::uint8_t> file =
        quintarel::encodeBmp24(quintarel::testing::noiseBitmap(side, side));
    for (auto _ : state) {
        const quintarel::WorkingPicture picture = quintarel::decodeBmp(file);
        benchmark::DoNotOptimize(picture.pixelData());
    }
    reportPerPixel(state, std::int64_t{side} * side);
}
BENCHMARK(DecodeNoise24)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Keep freed pixel buffers in the process: otherwise every iteration maps
    // 64 MiB afresh and times the kernel's first-touch page faults (which a
    // program loading one picture pays once) instead of the decoder.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
