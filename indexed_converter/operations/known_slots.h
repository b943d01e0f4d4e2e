#pragma once
// A block's slot bytes in one pass, for the usual block of a census: one
// whose colours were all given slots before it began. Vector gathers do the
// lookups where the processor has them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "slot_index.h"
#include "working_picture.h"

namespace quintarel {

// The slots given so far, by colour, in a few pages however the colours
// lie: each 24-bit colour has one place in a table of 2^15 entries, chosen
// by a multiplier (colourPlace), holding the colour and its slot less one; ClearPixel's
// slot is kept beside them. A table holds every colour it was given unless
// two of them share a place: then the later one is left out (see
// KnownColours). Entries are set, once each, while other threads look them
// up: every read and write is atomic.
class SlotTable {
  public:
    static constexpr unsigned Bits = 15;
    static constexpr std::size_t Places = std::size_t{1} << Bits;
    static constexpr std::uint32_t Colours = 1u << 24;
    static_assert(static_cast<std::uint32_t>(ClearPixel) == Colours);

    // An empty table; `multiplier` has its top bit set (see place()).
    explicit SlotTable(std::uint32_t multiplier);

    std::uint32_t multiplier() const { return multiplier_; }
    std::uint32_t place(std::uint32_t colour) const {
        return colourPlace(colour, multiplier_, Bits);
    }
    const std::uint32_t* entries() const { return entries_.data(); }
    // ClearPixel's slot, 0 while it has none.
    std::uint32_t clearSlot() const { return __atomic_load_n(&clear_, __ATOMIC_RELAXED); }

    // The slot of `pixel` (a colour, ClearPixel or any other value), 0
    // when the table does not hold it.
    std::uint32_t slotOf(std::uint32_t pixel) const {
        if (pixel == Colours) return clearSlot();
        if (pixel > Colours) return 0;
        const std::uint32_t e = __atomic_load_n(&entries_[place(pixel)], __ATOMIC_RELAXED);
        return (e >> 8) == pixel ? (e & 0xFFu) + 1 : 0;
    }
    // Gives `colour` (a 24-bit colour or ClearPixel) slot `slot` (1 to
    // 256); false when another colour holds its place. Any other value is
    // never looked up, and is not kept.
    bool add(std::uint32_t colour, std::uint32_t slot);

    // Colours and their slots, in the order they were given.
    using Given = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    // A table of every colour of `given` with no two in one place, trying
    // `tries` multipliers after `multiplier` in turn (it is left at the
    // last one tried); null when none fits. With 257 colours at most in
    // 32768 places about one multiplier in three fits them all, so that
    // RefitTries all fail about once in 10^10.
    static constexpr int RefitTries = 48;
    static std::unique_ptr<SlotTable> fitting(const Given& given, std::uint32_t& multiplier,
                                              int tries = RefitTries);
    // The first multiplier, and the one tried after `m`.
    static constexpr std::uint32_t FirstMultiplier = ColourMultiplier;
    static std::uint32_t nextMultiplier(std::uint32_t m) {
        return (m * 0x2C9277B5u + 0xAC564B05u) | 0x80000001u;
    }

  private:
    // An empty place holds a colour whose own place is elsewhere (black,
    // or for black's place the colour 1), so that no lookup matches it.
    std::uint32_t emptyEntry(std::uint32_t at) const { return (at == place(0) ? 1u : 0u) << 8; }

    std::uint32_t multiplier_;
    std::uint32_t clear_ = 0;
    std::array<std::uint32_t, Places> entries_;
};

// Every colour given a slot so far, for the threads of a census to look
// up as they count: a SlotTable, and the colours no table could place
// (almost always none). Given to under the census's lock. When a colour's
// place is taken, the colours given so far are put in a new table with
// another multiplier; a block that began with the old one goes on with it,
// as it holds every slot the block may use.
class KnownColours {
  public:
    explicit KnownColours(int refitTries = SlotTable::RefitTries);

    void add(std::uint32_t colour, std::uint32_t slot);

    // What a block looks its pixels up in: the table, and a copy of the
    // colours left out of it, as they were when the block began.
    struct View {
        const SlotTable* table = nullptr;
        SlotTable::Given leftOut;
        std::uint32_t slotOf(std::uint32_t pixel) const {
            if (const std::uint32_t s = table->slotOf(pixel)) return s;
            for (const auto& [colour, slot] : leftOut)
                if (colour == pixel) return slot;
            return 0;
        }
    };
    void view(View& v) const {
        v.table = tables_.back().get();
        v.leftOut = leftOut_;
    }

  private:
    int refitTries_;
    std::uint32_t multiplier_ = SlotTable::FirstMultiplier;
    SlotTable::Given given_;
    SlotTable::Given leftOut_;
    // Every table made, kept while any block may still read it.
    std::vector<std::unique_ptr<SlotTable>> tables_;
};

// Writes each pixel's slot less one to `out`, looked up in `table` (whose
// entries other threads may be setting meanwhile); true when every slot was
// 1 to `given`. Otherwise the bytes written mean nothing and the block is
// to be counted pixel by pixel.
bool slotsOfKnownColours(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                         std::uint32_t given, std::uint8_t* out);

}  // namespace quintarel
