// Writes the PNG seed corpus: small pictures of every colour type and depth,
// made with the test support's encoder. Run it with the corpus folder:
//   make_png_seeds fuzz/corpus/png_reader

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_builder.h"

namespace {

// Each seed is one selector byte followed by the whole PNG file, the layout the PNG fuzz target
// reads, where the selector modulo 3 picks stored, white or black for transparent pixels.
void write(const std::filesystem::path& path, std::uint8_t first,
           const std::vector<std::uint8_t>& png) {
    // Opening in binary mode keeps the PNG bytes unaltered, and an existing seed of the same name
    // is overwritten.
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(first));
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_png_seeds FOLDER\n");
        // Exit code 2 is returned when the argument count is not exactly one folder.
        return 2;
    }
    using quintarel::testing::samplePng;
    struct Seed {
        const char* name;
        quintarel::testing::PngPicture picture;
        // The selector byte written before the PNG.
        std::uint8_t transparentAs;
    };
    // Seeds that carry transparency are given selector 1 or 2, so their transparent pixels read as
    // white or black rather than as stored.
    auto paletteWithAlpha = samplePng(3, 2, false, 5, 3);
    paletteWithAlpha.paletteAlpha = {0, 128};
    auto greyWithKey = samplePng(0, 8, false, 4, 4);
    // For this grey picture, transparency is keyed to the sample value 3.
    greyWithKey.transparentSample = std::array<std::uint16_t, 3>{3, 0, 0};
    auto rgbChunks = samplePng(2, 16, false, 3, 3);
    rgbChunks.colourChunks = true;
    const Seed seeds[] = {
        {"png-grey1", samplePng(0, 1, false, 9, 2), 0},
        {"png-grey4-interlaced", samplePng(0, 4, true, 7, 7), 0},
        {"png-grey16", samplePng(0, 16, false, 2, 2), 0},
        {"png-grey8-trns", greyWithKey, 1},
        {"png-grey-alpha8", samplePng(4, 8, false, 3, 2), 2},
        {"png-rgb8-interlaced", samplePng(2, 8, true, 9, 9), 0},
        {"png-rgb16-colour-chunks", rgbChunks, 0},
        {"png-palette2-trns", paletteWithAlpha, 1},
        {"png-palette8", samplePng(3, 8, false, 4, 4), 0},
        {"png-rgba16", samplePng(6, 16, false, 3, 3), 2},
    };
    // Each seed lands in the given folder under its name.
    for (const auto& seed : seeds) {
        const auto png = quintarel::testing::pngFile(seed.picture);
        write(std::filesystem::path(argv[1]) / seed.name, seed.transparentAs, png);
    }
    // Every colour type at every depth it allows, plain and interlaced, so
    // that the fuzzer starts inside each row decoder.
    struct Type {
        int colourType;
        std::vector<int> depths;
    };
    // The depth lists give 15 colour-type and depth pairs, so the loop below writes 30 files.
    const Type types[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& type : types)
        for (const int depth : type.depths)
            for (const bool interlaced : {false, true}) {
                // For example, type 2 at depth 16 with interlacing gives
                // "png-type2-16-interlaced".
                const std::string name = "png-type" + std::to_string(type.colourType) + "-" +
                                         std::to_string(depth) + (interlaced ? "-interlaced" : "");
                const auto png = quintarel::testing::pngFile(
                    samplePng(type.colourType, depth, interlaced, 5, 5));
                // These 5x5 seeds all use selector 0, which keeps transparency as stored.
                write(std::filesystem::path(argv[1]) / name, 0, png);
            }
    return 0;
}
