// Every vector variant of the known-colour lookup gives the plain loop's
// answer and bytes: at every length round the vector widths (so the tails
// run), with an unknown colour, a clear pixel and other values at each place.
#include "known_slots_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintarel {
namespace {

struct Variant {
    const char* name;
    VectorLevel level;
    SlotsOfKnownColours lookup;
};

std::vector<Variant> vectorVariants() {
    std::vector<Variant> out;
    for (const Variant v : {Variant{"avx2", VectorLevel::Avx2, slotsOfKnownColoursAvx2},
                            Variant{"avx512", VectorLevel::Avx512, slotsOfKnownColoursAvx512}})
        if (v.lookup != nullptr && processorVectorLevel() >= v.level) out.push_back(v);
    return out;
}

TEST(KnownSlotsVariants, SameAnswerAndBytesAsThePlainLoop) {
    const std::vector<Variant> variants = vectorVariants();
    if (variants.empty()) GTEST_SKIP() << "no vector variant runs on this machine";
    // 40 colours known, one given a slot after the block began (41), and
    // ClearPixel known or not.
    std::vector<std::uint32_t> colours;
    for (std::uint32_t i = 0; i < 41; ++i) colours.push_back((i * 2654435761u) & 0xFFFFFFu);
    const std::uint32_t unknown = 0x123457;
    const std::uint32_t clear = SlotTable::Colours;
    for (const bool clearKnown : {false, true}) {
        KnownColours known;
        for (std::uint32_t i = 0; i < colours.size(); ++i) known.add(colours[i], i + 1);
        if (clearKnown) known.add(clear, 42);
        KnownColours::View view;
        known.view(view);
        const std::uint32_t given = clearKnown ? 42 : 40;
        for (std::size_t n = 0; n <= 40; ++n) {
            std::vector<std::uint32_t> pixels(n);
            for (std::size_t i = 0; i < n; ++i) pixels[i] = colours[(i * 7) % 40];
            // The pixels as they are, then with each odd value at each place.
            std::vector<std::vector<std::uint32_t>> blocks{pixels};
            for (const std::uint32_t odd : {unknown, clear, colours[40], clear + 1, 0xFFFFFFFFu})
                for (std::size_t at = 0; at < n; ++at) {
                    blocks.push_back(pixels);
                    blocks.back()[at] = odd;
                }
            for (const auto& block : blocks) {
                std::vector<std::uint8_t> expected(n);
                const bool plain =
                    slotsOfKnownColoursPlain(block.data(), n, *view.table, given, expected.data());
                for (const Variant& v : variants) {
                    std::vector<std::uint8_t> actual(n);
                    const std::string where = std::string(v.name) + ", " + std::to_string(n) +
                                              " pixels, clear " + (clearKnown ? "known" : "not");
                    ASSERT_EQ(v.lookup(block.data(), n, *view.table, given, actual.data()), plain)
                        << where;
                    if (plain) {
                        EXPECT_EQ(actual, expected) << where;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quintarel
