// Every vector variant of the direct hexadecimal lines writes the plain
// loop's bytes, for every set of colour-word options, with whole lines and
// a shorter last one, over colours that hit each option's special case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direct_hex_lines_variants.h"

namespace quintarel {
namespace {

TEST(DirectHexLines, EveryVariantWritesThePlainBytes) {
    struct Variant {
        const char* name;
        VectorLevel level;
        DirectHexLines lines;
    };
    std::vector<Variant> variants;
    for (const Variant v : {Variant{"avx2", VectorLevel::Avx2, directHexLinesAvx2},
                            Variant{"avx512", VectorLevel::Avx512, directHexLinesAvx512}})
        if (v.lines != nullptr && processorVectorLevel() >= v.level) variants.push_back(v);
    if (variants.empty()) GTEST_SKIP() << "no vector variant runs on this machine";

    // White, black, clear and their neighbours among noise.
    std::vector<std::uint32_t> pixels(100);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    for (std::size_t i = 0; i < pixels.size(); i += 5) pixels[i] = 0xFFFFFFu;
    for (std::size_t i = 1; i < pixels.size(); i += 7) pixels[i] = 0;
    for (std::size_t i = 2; i < pixels.size(); i += 9) pixels[i] = ClearPixel;
    for (std::size_t i = 3; i < pixels.size(); i += 11) pixels[i] = 0xF8F8F8u;

    for (int bits = 0; bits < 8; ++bits) {
        const ListingOptions options{.hexadecimal = true,
                                     .sprite = (bits & 1) != 0,
                                     .whiteTransparent = (bits & 2) != 0,
                                     .blackTransparent = (bits & 4) != 0};
        for (const std::size_t left : {0, 1, 15, 16, 17, 32, 33, 100}) {
            const std::size_t lines = (left + WordsPerLine - 1) / WordsPerLine;
            std::vector<char> expected(lines * 80 + 1);
            char* plainEnd =
                directHexLinesPlain(options, pixels.data(), left, lines, "\n", expected.data());
            for (const Variant& v : variants) {
                std::vector<char> actual(expected.size());
                char* end = v.lines(options, pixels.data(), left, lines, "\n", actual.data());
                EXPECT_EQ(std::string(actual.data(), end), std::string(expected.data(), plainEnd))
                    << v.name << ", options " << bits << ", " << left << " pixels";
            }
        }
    }
}

}  // namespace
}  // namespace quintarel
