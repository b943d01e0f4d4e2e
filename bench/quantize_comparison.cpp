// --colours beside pngquant (where it is installed): for each picture and N
// of 16, 64 and 256, without dithering, the mean and 95th-percentile Oklab
// error of each against the picture as read, and the time of a whole run
// of each program (median of three). pngquant's output is read as the
// colour words would hold it (after the 32768 reduction); ours is made by
// the same steps `quintarel indexed --colours N` takes.
//
// Usage: quantize_comparison QUINTAREL PICTURE...  (transparency as
// --transparent-as clear --alpha-cut 128 reads it)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "colour_reduction.h"
#include "oklab_error.h"
#include "picture_input.h"
#include "quantize.h"

namespace {

using namespace quintarel;

const AlphaRule Rule{TransparentAs::Clear, 128};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Median CPU time (user + system) in ms of five runs of a shell command, the
// steadier figure on a busy machine; negative when it fails.
double medianMs(const std::string& command) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const double start = childrenCpuMs();
        if (std::system(("exec " + command + " >/dev/null 2>&1").c_str()) != 0) return -1;
        times.push_back(childrenCpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

quantize::OklabError errorOf(const WorkingPicture& original, WorkingPicture after) {
    reduceColours(after, takeSize(after), Reduction::To32768);
    return quantize::oklabError(
        original.pixelData(), after.pixelData(),
        static_cast<std::size_t>(original.width()) * static_cast<std::size_t>(original.height()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quantize_comparison QUINTAREL PICTURE...\n");
        return 2;
    }
    const std::string quintarel = argv[1];
    const bool havePngquant = std::system("command -v pngquant >/dev/null 2>&1") == 0;
    const auto scratch = std::filesystem::temp_directory_path() / "quintarel-quantize-comparison";
    std::filesystem::create_directories(scratch);
    const std::string ours = (scratch / "ours.png").string();
    const std::string theirs = (scratch / "theirs.png").string();
    std::printf("%-28s %9s %4s | %8s %8s %8s | %8s %8s %8s\n", "picture", "size", "N", "mean",
                "p95", "ms", "pq mean", "pq p95", "pq ms");
    for (int a = 2; a < argc; ++a) {
        const std::string path = argv[a];
        const WorkingPicture original = loadAnyPicture(path, Rule);
        const std::string size =
            std::to_string(original.width()) + "x" + std::to_string(original.height());
        for (const int n : {16, 64, 256}) {
            // As indexed --colours N takes it: the 32768 reduction when that
            // fits, else the colours as read mapped to those chosen.
            WorkingPicture mapped = original;
            WorkingPicture reduced = original;
            reduceColours(reduced, takeSize(reduced), Reduction::To32768);
            const auto count = static_cast<std::size_t>(original.width()) *
                               static_cast<std::size_t>(original.height());
            if (quantize::coloursWithin(reduced.pixelData(), count, {},
                                        static_cast<std::size_t>(n)))
                mapped = reduced;
            else
                quantize::quantizePicture(mapped, {n, {}, quantize::Dither::None});
            const auto mine = errorOf(original, mapped);
            const double myMs = medianMs(
                quoted(quintarel) + " export --transparent-as clear --alpha-cut 128 " +
                "--colours " + std::to_string(n) + " " + quoted(path) + " -o " + quoted(ours));
            std::printf("%-28s %9s %4d | %8.4f %8.4f %8.1f |",
                        std::filesystem::path(path).filename().string().substr(0, 28).c_str(),
                        size.c_str(), n, mine.mean, mine.p95, myMs);
            if (havePngquant) {
                std::filesystem::remove(theirs);
                const double theirMs =
                    medianMs("pngquant --force --nofs --posterize 3 " + std::to_string(n) +
                             " --output " + quoted(theirs) + " -- " + quoted(path));
                if (theirMs >= 0 && std::filesystem::exists(theirs)) {
                    const auto other = errorOf(original, loadAnyPicture(theirs, Rule));
                    std::printf(" %8.4f %8.4f %8.1f\n", other.mean, other.p95, theirMs);
                } else {
                    std::printf(" %8s %8s %8s\n", "failed", "-", "-");
                }
            } else {
                std::printf(" %8s\n", "no pngquant");
            }
        }
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
