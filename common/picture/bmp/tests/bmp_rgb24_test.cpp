// Every vector variant of the 24-bit row reading gives the plain loop's
// pixels, at widths round the vector widths (so the tails run).
#include <gtest/gtest.h>

#include <vector>

#include "bmp_rgb24_variants.h"

namespace quintarel::bmp {
namespace {

TEST(BmpRgb24, EveryVariantReadsThePlainPixels) {
    struct Variant {
        const char* name;
        VectorLevel level;
        Rgb24Row row;
    };
    std::vector<Variant> variants;
    for (const Variant v : {Variant{"avx2", VectorLevel::Avx2, rgb24RowAvx2},
                            Variant{"avx512", VectorLevel::Avx512, rgb24RowAvx512}})
        if (v.row != nullptr && processorVectorLevel() >= v.level) variants.push_back(v);
    if (variants.empty()) GTEST_SKIP() << "no vector variant runs on this machine";
    std::vector<std::uint8_t> stored(3 * 200);
    for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(i * 89);
    for (std::size_t width = 0; width <= 200; ++width) {
        // One pixel more than the width, to show nothing is written past it.
        std::vector<std::uint32_t> expected(width + 1, 0xDEADBEEFu);
        rgb24RowPlain(stored.data(), expected.data(), width);
        for (const Variant& v : variants) {
            std::vector<std::uint32_t> actual(width + 1, 0xDEADBEEFu);
            v.row(stored.data(), actual.data(), width);
            EXPECT_EQ(actual, expected) << v.name << ", width " << width;
        }
    }
}

}  // namespace
}  // namespace quintarel::bmp
