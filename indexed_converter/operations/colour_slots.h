#pragma once
// A colour table of 257 slots numbered 1 to 257, with an index from each
// colour to the lowest slot that holds it. Every slot write goes through
// setSlot, so the index can never fall out of step with the slots.

#include <array>
#include <cstdint>

#include "working_picture.h"

namespace quintarel {

class ColourSlots {
  public:
    static constexpr std::int32_t SlotCount = 257;  // the census stores a 257th before it stops
    static constexpr std::int32_t UsableSlots = 256;

    ColourSlots();  // every slot 0

    // Slot n, 1 <= n <= 257; other numbers throw std::out_of_range.
    PixelColour slot(std::int32_t n) const;
    void setSlot(std::int32_t n, PixelColour colour);

    // The lowest slot from 1 to `last` whose value equals `colour`, or 0
    // when none does: the same answer as comparing slot after slot.
    std::int32_t lowestSlot(PixelColour colour, std::int32_t last) const {
        const std::int32_t s = lowestSlotOverall(colour);
        return s != 0 && s <= last ? s : 0;
    }

    friend bool operator==(const ColourSlots& a, const ColourSlots& b) {
        return a.slots_ == b.slots_;
    }

  private:
    // Open addressing with linear probing; an empty entry has slot 0. At
    // most 257 colours in 2048 entries leave nearly every colour at its home.
    static constexpr std::uint32_t IndexBits = 11;
    static constexpr std::uint32_t IndexSize = 1u << IndexBits;
    static constexpr std::uint32_t IndexMask = IndexSize - 1;
    struct Entry {
        PixelColour colour;
        std::int32_t slot;
    };

    // The high bits of a 64-bit product: reduced colours, whose low channel
    // bits are all alike, still spread well.
    static std::uint32_t home(PixelColour colour) {
        return static_cast<std::uint32_t>(
            (static_cast<std::uint32_t>(colour) * 0x9E3779B97F4A7C15ull) >> (64 - IndexBits));
    }
    std::int32_t lowestSlotOverall(PixelColour colour) const {
        for (std::uint32_t at = home(colour);; at = (at + 1) & IndexMask) {
            const Entry& e = index_[at];
            // An empty entry ends the run: its slot 0 is the answer too.
            if ((e.colour == colour) | (e.slot == 0)) return e.slot;
        }
    }
    std::uint32_t find(
        PixelColour colour) const;  // where it is, or the empty entry that ends its run
    void erase(std::uint32_t at);

    std::array<PixelColour, SlotCount + 1> slots_{};  // [0] unused, so slot n is slots_[n]
    std::array<Entry, IndexSize> index_{};
};

}  // namespace quintarel
