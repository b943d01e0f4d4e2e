/*
 * Keeps the index in step with the slots on each write: setSlot first moves the old colour's entry
 * off slot n, then points the new colour's entry at n when n is now its lowest holder.
 */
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
    index_.set(index_.find(0), 0, 1);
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
    const std::uint32_t oldAt = index_.find(static_cast<std::uint32_t>(old));
    // Only when n was the old colour's lowest slot does its entry change, moving to the next
    // higher holder; for example, with old in slots 3 and 7, rewriting 3 moves it to 7.
    if (index_.slotAt(oldAt) == n) {
        std::int32_t next = 0;
        for (std::int32_t m = n + 1; m <= SlotCount && next == 0; ++m)
            if (slots_[static_cast<std::size_t>(m)] == old) next = m;
        if (next != 0)
            index_.set(oldAt, static_cast<std::uint32_t>(old), next);
        else
            index_.erase(oldAt);
    }

    const auto c = static_cast<std::uint32_t>(colour);
    const std::uint32_t at = index_.find(c);
    const std::int32_t held = index_.slotAt(at);
    // Zero means no slot held the colour; a held slot above n is no longer the lowest.
    if (held == 0 || held > n) index_.set(at, c, n);
}

}  // namespace quintarel
