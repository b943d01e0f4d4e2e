#pragma once
// The colour -> slot tables of the census and the listings, and their one
// rule for where a colour goes: the top bits of its product with a
// multiplier (colourPlace). SlotIndex is the table that any number of
// colours may share places in (linear probing); the census's table of known
// colours (known_slots.h) puts each colour at its place alone, for vector
// lookups, and takes another multiplier when two collide.

#include <array>
#include <cstdint>
#include <vector>

namespace quintarel {

// The first multiplier, and the only one but where a table must try others.
inline constexpr std::uint32_t ColourMultiplier = 0x9E3779B1u;

// `colour`'s place in a table of 2^bits places. The high bits of the
// product: reduced colours, whose low channel bits are all alike, still
// spread well.
constexpr std::uint32_t colourPlace(std::uint32_t colour, std::uint32_t multiplier, unsigned bits) {
    return (colour * multiplier) >> (32 - bits);
}

// Colours and their slots (never 0) in 2^Bits entries, open addressing with
// linear probing; an empty entry has slot 0. Kept well below full (257
// colours at most in these tables), nearly every colour is at its home.
template <unsigned Bits>
class SlotIndex {
  public:
    static constexpr std::uint32_t Size = 1u << Bits;
    static constexpr std::uint32_t Mask = Size - 1;

    // The slot kept for `colour`, 0 when none.
    std::int32_t slotOf(std::uint32_t colour) const {
        for (std::uint32_t at = home(colour);; at = (at + 1) & Mask) {
            const Entry& e = entries_[at];
            // An empty entry ends the run: its slot 0 is the answer too.
            if ((e.colour == colour) | (e.slot == 0)) return e.slot;
        }
    }
    // Where `colour` is, or the empty entry that ends its run.
    std::uint32_t find(std::uint32_t colour) const {
        std::uint32_t at = home(colour);
        while (entries_[at].slot != 0 && entries_[at].colour != colour) at = (at + 1) & Mask;
        return at;
    }
    std::int32_t slotAt(std::uint32_t at) const { return entries_[at].slot; }
    // Entry `at` (as find gave it for `colour`) holds `colour` and `slot`.
    void set(std::uint32_t at, std::uint32_t colour, std::int32_t slot) {
        entries_[at] = {colour, slot};
    }
    // Removes entry `at`: later entries of its run move into the gap when the
    // gap lies between their home and where they sit, so every remaining
    // entry stays reachable from its home without tombstones.
    void erase(std::uint32_t at) {
        std::uint32_t gap = at;
        for (std::uint32_t next = (gap + 1) & Mask; entries_[next].slot != 0;
             next = (next + 1) & Mask) {
            const std::uint32_t h = home(entries_[next].colour);
            if (((next - h) & Mask) >= ((next - gap) & Mask)) {
                entries_[gap] = entries_[next];
                gap = next;
            }
        }
        entries_[gap] = {0, 0};
    }
    // Empties the entries at `places`, which are all that were set.
    void clear(const std::vector<std::uint32_t>& places) {
        for (const std::uint32_t at : places) entries_[at] = {0, 0};
    }

  private:
    struct Entry {
        std::uint32_t colour;
        std::int32_t slot;
    };
    static std::uint32_t home(std::uint32_t colour) {
        return colourPlace(colour, ColourMultiplier, Bits);
    }
    std::array<Entry, Size> entries_{};
};

}  // namespace quintarel
