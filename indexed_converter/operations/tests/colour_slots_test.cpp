#include "colour_slots.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>

namespace quintarel {
namespace {

// Slot after slot, as the lookup must answer.
std::int32_t searchSlots(const std::array<PixelColour, 258>& slots, PixelColour c,
                         std::int32_t last) {
    for (std::int32_t n = 1; n <= last; ++n)
        if (slots[static_cast<std::size_t>(n)] == c) return n;
    return 0;
}

TEST(ColourSlots, StartsAllZero) {
    const ColourSlots table;
    for (std::int32_t n = 1; n <= 257; ++n) EXPECT_EQ(table.slot(n), 0);
    EXPECT_EQ(table.lowestSlot(0, 256), 1);
    EXPECT_EQ(table.lowestSlot(-1, 257), 0);
}

TEST(ColourSlots, SlotNumbersOutsideOneTo257AreRefused) {
    ColourSlots table;
    for (std::int32_t n : {0, -1, 258}) {
        EXPECT_THROW(table.slot(n), std::out_of_range) << n;
        EXPECT_THROW(table.setSlot(n, 5), std::out_of_range) << n;
    }
    table.setSlot(257, 5);
    EXPECT_EQ(table.slot(257), 5);
    EXPECT_EQ(table.lowestSlot(5, 256), 0);  // slot 257 lies beyond the usable table
    EXPECT_EQ(table.lowestSlot(5, 257), 257);
}

TEST(ColourSlots, LowestSlotFollowsEveryWrite) {
    // Rounds with a few colours and many duplicates, and rounds with a
    // nearly full table, so that moving a colour's lowest slot up, removing a
    // colour from the index and crowded index entries all happen often.
    std::mt19937 random(7);
    std::vector<PixelColour> alphabet = {
        0, -1, 1, 0x7FFFFFFF, static_cast<PixelColour>(0x80000000), 0xFFFFFF};
    for (int i = 0; i < 400; ++i) alphabet.push_back(static_cast<PixelColour>(random()));
    std::uniform_int_distribution<std::size_t> pickColour(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::int32_t> pickSlot(1, 257);

    for (int round = 0; round < 12; ++round) {
        ColourSlots table;
        std::array<PixelColour, 258> slots{};
        // Narrow stretches of slots concentrate duplicates; wide ones spread them.
        const std::int32_t span = round % 2 == 0 ? 12 : 257;
        for (int write = 0; write < 3000; ++write) {
            const std::int32_t n = 1 + (pickSlot(random) - 1) % span;
            const PixelColour c =
                alphabet[pickColour(random) % (round % 3 == 0 ? 6 : alphabet.size())];
            table.setSlot(n, c);
            slots[static_cast<std::size_t>(n)] = c;
            if (write % 100 != 0) continue;
            for (PixelColour probe : alphabet)
                for (std::int32_t last : {1, 5, 12, 100, 256, 257})
                    ASSERT_EQ(table.lowestSlot(probe, last), searchSlots(slots, probe, last))
                        << "round " << round << " write " << write << " colour " << probe
                        << " last " << last;
        }
        for (std::int32_t n = 1; n <= 257; ++n)
            ASSERT_EQ(table.slot(n), slots[static_cast<std::size_t>(n)]);
    }
}

}  // namespace
}  // namespace quintarel
