#include "known_slots.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quintarel {
namespace {

constexpr auto Clear = static_cast<std::uint32_t>(ClearPixel);

// Known: colours 0x000000, 0x123456, 0xFFFFFF and ClearPixel have slots 1
// to 4; 0xABCDEF has slot 5, given after the block began (given is 4).
SlotTable knownTable() {
    SlotTable t(SlotTable::FirstMultiplier);
    const std::uint32_t colours[] = {0x000000, 0x123456, 0xFFFFFF, Clear, 0xABCDEF};
    for (std::uint32_t s = 1; s <= 5; ++s) EXPECT_TRUE(t.add(colours[s - 1], s));
    return t;
}

// Pixels of known colours, `n` of them, with `odd` at `at` when given.
std::vector<std::uint32_t> pixels(std::size_t n, std::size_t at = SIZE_MAX, std::uint32_t odd = 0) {
    const std::uint32_t known[] = {0x123456, 0xFFFFFF, Clear, 0x000000, 0x123456};
    std::vector<std::uint32_t> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = i == at ? odd : known[(i * 7) % 5];
    return p;
}

TEST(KnownSlots, EveryPixelsSlotLessOneWhenAllAreKnown) {
    const SlotTable table = knownTable();
    // Lengths below, at and past whole groups of sixteen.
    for (const std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
        SCOPED_TRACE(n);
        const std::vector<std::uint32_t> in = pixels(n);
        std::vector<std::uint8_t> out(n, 0xEE);
        ASSERT_TRUE(slotsOfKnownColours(in.data(), n, table, 4, out.data()));
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(out[i], table.slotOf(in[i]) - 1) << i;
    }
}

TEST(KnownSlots, AColourWithoutAKnownSlotIsFoundWherever) {
    const SlotTable table = knownTable();
    const struct {
        const char* what;
        std::uint32_t pixel;
    } odd[] = {
        {"a colour with no slot", 0x00FF00},
        // Empty places hold black, or colour 1 at black's place.
        {"colour 1", 0x000001},
        {"a slot given after the block began", 0xABCDEF},
        {"a value past ClearPixel", 0xFF000000u},
        {"the value just past ClearPixel", Clear + 1},
    };
    for (const auto& o : odd)
        for (const std::size_t at : {0, 5, 15, 16, 31, 32, 36}) {
            SCOPED_TRACE(std::string(o.what) + " at " + std::to_string(at));
            const std::vector<std::uint32_t> in = pixels(37, at, o.pixel);
            std::vector<std::uint8_t> out(in.size());
            EXPECT_FALSE(slotsOfKnownColours(in.data(), in.size(), table, 4, out.data()));
        }
    // With the later slot counted as given, that pixel is known.
    const std::vector<std::uint32_t> in = pixels(37, 20, 0xABCDEF);
    std::vector<std::uint8_t> out(in.size());
    EXPECT_TRUE(slotsOfKnownColours(in.data(), in.size(), table, 5, out.data()));
    EXPECT_EQ(out[20], 4);
}

TEST(KnownSlots, ClearPixelWithoutASlotIsUnknown) {
    SlotTable table(SlotTable::FirstMultiplier);
    ASSERT_TRUE(table.add(0x123456, 1));
    const std::vector<std::uint32_t> in(40, Clear);
    std::vector<std::uint8_t> out(in.size());
    EXPECT_EQ(table.slotOf(Clear), 0u);
    EXPECT_FALSE(slotsOfKnownColours(in.data(), in.size(), table, 1, out.data()));
    // An empty table knows nothing, black and colour 1 included.
    const SlotTable empty(SlotTable::FirstMultiplier);
    for (const std::uint32_t c : {0x000000u, 0x000001u, 0xFFFFFFu, Clear, Clear + 1})
        EXPECT_EQ(empty.slotOf(c), 0u) << c;
}

// Two colours in one place: the later is left out and looks up as none,
// and a table that fits them both is found with another multiplier.
TEST(KnownSlots, ColoursSharingAPlaceAreRefitted) {
    SlotTable table(SlotTable::FirstMultiplier);
    const std::uint32_t first = 0x00A0B0;
    std::uint32_t second = first + 1;
    while (table.place(second) != table.place(first)) ++second;
    ASSERT_TRUE(table.add(first, 1));
    EXPECT_FALSE(table.add(second, 2));
    EXPECT_EQ(table.slotOf(first), 1u);
    EXPECT_EQ(table.slotOf(second), 0u);

    std::uint32_t multiplier = SlotTable::FirstMultiplier;
    const auto fitted = SlotTable::fitting({{first, 1}, {second, 2}, {Clear, 3}}, multiplier);
    ASSERT_NE(fitted, nullptr);
    EXPECT_NE(multiplier, SlotTable::FirstMultiplier);
    EXPECT_EQ(fitted->slotOf(first), 1u);
    EXPECT_EQ(fitted->slotOf(second), 2u);
    EXPECT_EQ(fitted->slotOf(Clear), 3u);
}

// Colours sharing a place: refitted into a new table, or, where no
// multiplier fits, left out of it and still found through the view; a
// block's view is what was known when it began.
TEST(KnownSlots, KnownColoursFindEveryColourGiven) {
    const SlotTable probe(SlotTable::FirstMultiplier);
    const std::uint32_t first = 0x00A0B0;
    std::uint32_t second = first + 1;
    while (probe.place(second) != probe.place(first)) ++second;
    for (const int tries : {SlotTable::RefitTries, 0}) {
        SCOPED_TRACE(tries);
        KnownColours known(tries);
        known.add(first, 1);
        known.add(Clear, 2);
        KnownColours::View before;
        known.view(before);
        known.add(second, 3);
        KnownColours::View after;
        known.view(after);
        EXPECT_EQ(after.slotOf(first), 1u);
        EXPECT_EQ(after.slotOf(Clear), 2u);
        EXPECT_EQ(after.slotOf(second), 3u);
        EXPECT_EQ(after.slotOf(0x000000), 0u);
        EXPECT_EQ(after.leftOut.size(), tries == 0 ? 1u : 0u);
        // The table alone holds the second colour only when refitted.
        EXPECT_EQ(after.table->slotOf(second), tries == 0 ? 0u : 3u);
        const std::vector<std::uint32_t> in(20, second);
        std::vector<std::uint8_t> out(in.size());
        EXPECT_EQ(slotsOfKnownColours(in.data(), in.size(), *after.table, 3, out.data()),
                  tries != 0);
        // The earlier view goes on as it was: its table lacks the colour.
        EXPECT_EQ(before.slotOf(first), 1u);
        EXPECT_EQ(before.slotOf(second), 0u);
    }
}

// 256 random colours, as a census of noise gives them: some multiplier of
// the first few fits them all, and every pixel is then found.
TEST(KnownSlots, AFullTableOfRandomColoursFits) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        SlotTable::Given given;
        std::vector<std::uint32_t> colours;
        while (given.size() < 256) {
            const std::uint32_t c = random() & 0xFFFFFFu;
            bool seen = false;
            for (const auto& g : given) seen = seen || g.first == c;
            if (seen) continue;
            given.emplace_back(c, static_cast<std::uint32_t>(given.size() + 1));
            colours.push_back(c);
        }
        std::uint32_t multiplier = SlotTable::FirstMultiplier;
        const auto table = SlotTable::fitting(given, multiplier);
        ASSERT_NE(table, nullptr) << round;
        std::vector<std::uint32_t> in(1000);
        for (std::uint32_t& p : in) p = colours[random() % colours.size()];
        std::vector<std::uint8_t> out(in.size());
        ASSERT_TRUE(slotsOfKnownColours(in.data(), in.size(), *table, 256, out.data()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            std::uint32_t slot = 0;
            for (const auto& g : given)
                if (g.first == in[i]) slot = g.second;
            EXPECT_EQ(out[i] + 1u, slot) << i;
        }
    }
}

}  // namespace
}  // namespace quintarel
