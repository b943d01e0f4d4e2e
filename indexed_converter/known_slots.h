#pragma once
// A block's slot bytes in one pass, for the usual block of a census: one
// whose colours were all given slots before it began. Vector gathers do the
// lookups where the processor has them.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "working_picture.h"

namespace quintarel {

// An index of slots by colour: entry c for each 24-bit colour c, then
// ClearPixel's, then one for any other value (always 0), then one more that
// is read past the last and never used.
struct ColourIndex {
    static constexpr std::uint32_t Colours = 1u << 24;
    // ClearPixel is the value just past the colours: its entry follows theirs.
    static_assert(static_cast<std::uint32_t>(ClearPixel) == Colours);
    static constexpr std::uint32_t NoKey = Colours + 1;
    static constexpr std::size_t Entries = std::size_t{NoKey} + 2;

    static std::uint32_t key(std::uint32_t pixel) { return std::min(pixel, NoKey); }
    // The slot `entries` gives `pixel`. Other threads may be setting entries
    // (each from 0 to a slot, once): each is read atomically, so a slot set
    // meanwhile reads as 0 or as itself.
    static std::uint32_t slotOf(const std::uint16_t* entries, std::uint32_t pixel) {
        return __atomic_load_n(&entries[key(pixel)], __ATOMIC_RELAXED);
    }
};

// Writes each pixel's slot less one to `out`, looked up in `entries` (a
// ColourIndex, whose entries other threads may be setting meanwhile); true
// when every slot was 1 to `given`. Otherwise the bytes written mean
// nothing and the block is to be counted pixel by pixel.
bool slotsOfKnownColours(const std::uint32_t* pixels, std::size_t n, const std::uint16_t* entries,
                         std::uint32_t given, std::uint8_t* out);

}  // namespace quintarel
