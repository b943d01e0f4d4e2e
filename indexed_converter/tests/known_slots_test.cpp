#include "known_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintarel {
namespace {

constexpr auto Clear = static_cast<std::uint32_t>(ClearPixel);

// Known: colours 0x000000, 0x123456, 0xFFFFFF and ClearPixel have slots 1
// to 4; 0xABCDEF has slot 5, given after the block began (given is 4).
struct Index {
    std::vector<std::uint16_t> entries = std::vector<std::uint16_t>(ColourIndex::Entries);
    Index() {
        entries[0x000000] = 1;
        entries[0x123456] = 2;
        entries[0xFFFFFF] = 3;
        entries[Clear] = 4;
        entries[0xABCDEF] = 5;
    }
};

// Pixels of known colours, `n` of them, with `odd` at `at` when given.
std::vector<std::uint32_t> pixels(std::size_t n, std::size_t at = SIZE_MAX, std::uint32_t odd = 0) {
    const std::uint32_t known[] = {0x123456, 0xFFFFFF, Clear, 0x000000, 0x123456};
    std::vector<std::uint32_t> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = i == at ? odd : known[(i * 7) % 5];
    return p;
}

TEST(KnownSlots, EveryPixelsSlotLessOneWhenAllAreKnown) {
    const Index index;
    // Lengths below, at and past whole groups of sixteen.
    for (const std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
        SCOPED_TRACE(n);
        const std::vector<std::uint32_t> in = pixels(n);
        std::vector<std::uint8_t> out(n, 0xEE);
        ASSERT_TRUE(slotsOfKnownColours(in.data(), n, index.entries.data(), 4, out.data()));
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(out[i], index.entries[ColourIndex::key(in[i])] - 1) << i;
    }
}

TEST(KnownSlots, AColourWithoutAKnownSlotIsFoundWherever) {
    const Index index;
    const struct {
        const char* what;
        std::uint32_t pixel;
    } odd[] = {
        {"a colour with no slot", 0x00FF00},
        {"a slot given after the block began", 0xABCDEF},
        {"a value past ClearPixel", 0xFF000000u},
        {"the value just past ClearPixel", Clear + 1},
    };
    for (const auto& o : odd)
        for (const std::size_t at : {0, 5, 15, 16, 31, 32, 36}) {
            SCOPED_TRACE(std::string(o.what) + " at " + std::to_string(at));
            const std::vector<std::uint32_t> in = pixels(37, at, o.pixel);
            std::vector<std::uint8_t> out(in.size());
            EXPECT_FALSE(
                slotsOfKnownColours(in.data(), in.size(), index.entries.data(), 4, out.data()));
        }
    // With the later slot counted as given, that pixel is known.
    const std::vector<std::uint32_t> in = pixels(37, 20, 0xABCDEF);
    std::vector<std::uint8_t> out(in.size());
    EXPECT_TRUE(slotsOfKnownColours(in.data(), in.size(), index.entries.data(), 5, out.data()));
    EXPECT_EQ(out[20], 4);
}

}  // namespace
}  // namespace quintarel
