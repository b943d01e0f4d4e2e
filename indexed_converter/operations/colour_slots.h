#pragma once
// A colour table of 257 slots numbered 1 to 257, with an index from each
// colour to the lowest slot that holds it. Every slot write goes through
// setSlot, so the index can never fall out of step with the slots.

#include <array>
#include <cstdint>

#include "slot_index.h"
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
    // At most 257 colours in 2048 entries.
    std::int32_t lowestSlotOverall(PixelColour colour) const {
        return index_.slotOf(static_cast<std::uint32_t>(colour));
    }

    std::array<PixelColour, SlotCount + 1> slots_{};  // [0] unused, so slot n is slots_[n]
    SlotIndex<11> index_;
};

}  // namespace quintarel
