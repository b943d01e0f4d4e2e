#include "colour_slots.h"

#include <stdexcept>

namespace quintarel {
namespace {

void requireSlotNumber(std::int32_t n) {
    if (n < 1 || n > ColourSlots::SlotCount) throw std::out_of_range("colour slot out of range");
}

}  // namespace

ColourSlots::ColourSlots() {
    // Every slot holds 0, the lowest of them being slot 1.
    index_[find(0)] = {0, 1};
}

PixelColour ColourSlots::slot(std::int32_t n) const {
    requireSlotNumber(n);
    return slots_[static_cast<std::size_t>(n)];
}

void ColourSlots::setSlot(std::int32_t n, PixelColour colour) {
    requireSlotNumber(n);
    const PixelColour old = slots_[static_cast<std::size_t>(n)];
    if (old == colour) return;
    slots_[static_cast<std::size_t>(n)] = colour;

    // The old colour's lowest slot moves up to its next holder, if any.
    const std::uint32_t oldAt = find(old);
    if (index_[oldAt].slot == n) {
        std::int32_t next = 0;
        for (std::int32_t m = n + 1; m <= SlotCount && next == 0; ++m)
            if (slots_[static_cast<std::size_t>(m)] == old) next = m;
        if (next != 0)
            index_[oldAt].slot = next;
        else
            erase(oldAt);
    }

    const std::uint32_t at = find(colour);
    if (index_[at].slot == 0)
        index_[at] = {colour, n};
    else if (index_[at].slot > n)
        index_[at].slot = n;
}

std::uint32_t ColourSlots::find(PixelColour colour) const {
    std::uint32_t at = home(colour);
    while (index_[at].slot != 0 && index_[at].colour != colour) at = (at + 1) & IndexMask;
    return at;
}

void ColourSlots::erase(std::uint32_t at) {
    // Backward-shift deletion: move later entries of the run into the gap
    // when the gap lies between their home and where they sit, so every
    // remaining entry stays reachable from its home without tombstones.
    std::uint32_t gap = at;
    for (std::uint32_t next = (gap + 1) & IndexMask; index_[next].slot != 0;
         next = (next + 1) & IndexMask) {
        const std::uint32_t h = home(index_[next].colour);
        const bool movable = ((next - h) & IndexMask) >= ((next - gap) & IndexMask);
        if (movable) {
            index_[gap] = index_[next];
            gap = next;
        }
    }
    index_[gap] = {0, 0};
}

}  // namespace quintarel
