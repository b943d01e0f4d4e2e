/*
 * Keeps a colour-to-slot table that other threads read while it is being filled, and looks up a
 * block's slot bytes in it. Each colour hashes to one place, and the entry packs the colour with
 * its slot. When two colours need the same place, KnownColours tries new multipliers until every
 * colour given so far fits. If none fits, the colour goes on a short list that is searched one
 * entry at a time. Lookups go through whichever variant pickVariant chooses.
 */
#include "known_slots.h"

#include "known_slots_variants.h"
#include "vector_level.h"

namespace quintarel {

SlotTable::SlotTable(std::uint32_t multiplier) : multiplier_(multiplier) {
    // Zero means empty everywhere except black's own place, where a zero entry would match colour
    // 0; that place gets colour 1 instead.
    entries_.fill(0);
    entries_[place(0)] = emptyEntry(place(0));
}

bool SlotTable::add(std::uint32_t colour, std::uint32_t slot) {
    if (colour == Colours) {
        __atomic_store_n(&clear_, slot, __ATOMIC_RELAXED);
        return true;
    }
    // Returning true means such values never force a refit.
    if (colour > Colours) return true;
    const std::uint32_t at = place(colour);
    const std::uint32_t e = __atomic_load_n(&entries_[at], __ATOMIC_RELAXED);
    // A second add of the same colour keeps its first slot and still succeeds; a different colour
    // in the place is a collision.
    if (e != emptyEntry(at)) return (e >> 8) == colour;
    // For example, colour 0x123456 given slot 3 is stored as 0x12345602.
    __atomic_store_n(&entries_[at], (colour << 8) | ((slot - 1) & 0xFFu), __ATOMIC_RELAXED);
    return true;
}

std::unique_ptr<SlotTable> SlotTable::fitting(const Given& given, std::uint32_t& multiplier,
                                              int tries) {
    for (int t = 0; t < tries; ++t) {
        // The multiplier advances before each try, so the caller's value ends at the last one
        // tried.
        multiplier = nextMultiplier(multiplier);
        auto table = std::make_unique<SlotTable>(multiplier);
        bool fits = true;
        for (const auto& [colour, slot] : given) fits = fits && table->add(colour, slot);
        if (fits) return table;
    }
    return nullptr;
}

KnownColours::KnownColours(int refitTries) : refitTries_(refitTries) {
    tables_.push_back(std::make_unique<SlotTable>(multiplier_));
}

void KnownColours::add(std::uint32_t colour, std::uint32_t slot) {
    given_.emplace_back(colour, slot);
    if (tables_.back()->add(colour, slot)) return;
    // Older tables stay in tables_ because views taken earlier still point at them; the new table
    // holds every given colour, so the left-out list empties.
    if (auto table = SlotTable::fitting(given_, multiplier_, refitTries_)) {
        tables_.push_back(std::move(table));
        leftOut_.clear();
    } else {
        leftOut_.emplace_back(colour, slot);
    }
}

bool slotsOfKnownColoursPlain(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                              std::uint32_t given, std::uint8_t* out) {
    bool unknown = false;
    for (std::size_t i = 0; i < n; ++i) {
        // A slot set meanwhile is, either way, not yet known.
        const std::uint32_t slot = table.slotOf(pixels[i]);
        out[i] = static_cast<std::uint8_t>(slot - 1);
        // With given 5, slot 0 gives 0xFFFFFFFF and slot 6 gives 5; both fail.
        unknown |= slot - 1 >= given;  // 0 (none) wraps round
    }
    return !unknown;
}

bool slotsOfKnownColours(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                         std::uint32_t given, std::uint8_t* out) {
    return pickVariant<SlotsOfKnownColours>(slotsOfKnownColoursPlain, slotsOfKnownColoursAvx2,
                                            slotsOfKnownColoursAvx512)(pixels, n, table, given,
                                                                       out);
}

}  // namespace quintarel
