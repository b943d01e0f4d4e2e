/*
 * Packs tiles' colour sets into a limited number of fixed-size banks, and lists a picture's
 * distinct colours. packBanks reduces each tile to its sorted, deduplicated opaque colours,
 * keeping one map entry per distinct set. It rejects any set too large for a bank, then places the
 * sets largest first, each into the bank that shares most colours and still has room, or else into
 * a new bank. Each bank is kept twice: in slot order for the result, and sorted for the shared
 * counts that sharedCount takes.
 */
#include "tile_banks.h"

#include <algorithm>
#include <map>
#include <optional>

namespace quintarel {

namespace {

using Colours = std::vector<PixelColour>;

// Counts the colours found in both sorted lists; the search start only moves forward, so the bank
// is walked once. Example: {1, 4, 7} and {2, 4, 8} share 1.
std::size_t sharedCount(const Colours& sortedSet, const Colours& sortedBank) {
    std::size_t shared = 0;
    auto bank = sortedBank.begin();
    for (const PixelColour colour : sortedSet) {
        bank = std::lower_bound(bank, sortedBank.end(), colour);
        if (bank == sortedBank.end()) break;
        if (*bank == colour) ++shared;
    }
    return shared;
}

}  // namespace

TileBanks packBanks(const std::vector<Colours>& tileColours, BankShape shape) {
    TileBanks result;
    bool clear = false;
    // Each distinct opaque set once, with the first tile that has it.
    std::map<Colours, std::size_t> sets;
    // Pointers to the map's keys stay valid as more sets are inserted, which lets each tile find
    // its set's bank at the end.
    std::vector<const Colours*> setOfTile;
    setOfTile.reserve(tileColours.size());
    for (std::size_t tile = 0; tile < tileColours.size(); ++tile) {
        Colours set = tileColours[tile];
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        if (const auto it = std::find(set.begin(), set.end(), ClearPixel); it != set.end()) {
            clear = true;
            set.erase(it);
        }
        // try_emplace keeps the first tile for a repeated set, so a fault names the earliest tile
        // that has it.
        setOfTile.push_back(&sets.try_emplace(std::move(set), tile).first->first);
    }
    // One slot goes to transparency when any tile has it. Example: 16 colours leave 15 for opaque
    // ones.
    const std::size_t room = static_cast<std::size_t>(std::max(shape.colours, 0)) - (clear ? 1 : 0);
    for (std::size_t tile = 0; tile < tileColours.size(); ++tile)
        if (setOfTile[tile]->size() > room) {
            result.fault = BankFault::TooColourful;
            result.tile = tile;
            return result;
        }
    // The largest sets first; of equal size, in the order of their colours.
    std::vector<std::map<Colours, std::size_t>::const_iterator> order;
    order.reserve(sets.size());
    // Map order sorts the sets by their colours; stable_sort keeps that order among equal sizes,
    // so tile order never changes the banks.
    for (auto it = sets.cbegin(); it != sets.cend(); ++it) order.push_back(it);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a->first.size() > b->first.size();
    });
    std::vector<Colours> sortedBanks;
    std::map<const Colours*, std::int32_t> bankOfSet;
    for (const auto& it : order) {
        const Colours& set = it->first;
        std::optional<std::size_t> best;
        std::size_t bestShared = 0;
        for (std::size_t bank = 0; bank < sortedBanks.size(); ++bank) {
            const std::size_t shared = sharedCount(set, sortedBanks[bank]);
            // The merged bank would hold the union of both. Example: room 3, bank {1, 2}, set {2,
            // 5}: 2 + 2 - 1 = 3 fits.
            if (sortedBanks[bank].size() + set.size() - shared > room) continue;
            // Ties go to the lowest-numbered bank, so a set with no opaque colours joins bank 0
            // whenever any bank exists.
            if (!best || shared > bestShared) {
                best = bank;
                bestShared = shared;
            }
        }
        if (!best) {
            if (sortedBanks.size() >= static_cast<std::size_t>(std::max(shape.banks, 0))) {
                result.fault = BankFault::TooManyBanks;
                result.tile = it->second;
                result.banks.clear();
                return result;
            }
            best = sortedBanks.size();
            sortedBanks.emplace_back();
            result.banks.push_back(clear ? Colours{ClearPixel} : Colours{});
        }
        Colours& sorted = sortedBanks[*best];
        for (const PixelColour colour : set) {
            const auto at = std::lower_bound(sorted.begin(), sorted.end(), colour);
            // Colours already in the bank keep their slot; new ones go after the slots already
            // handed out.
            if (at != sorted.end() && *at == colour) continue;
            sorted.insert(at, colour);
            result.banks[*best].push_back(colour);
        }
        bankOfSet[&set] = static_cast<std::int32_t>(*best);
    }
    result.bankOf.reserve(tileColours.size());
    for (const Colours* set : setOfTile) result.bankOf.push_back(bankOfSet.at(set));
    return result;
}

std::vector<PixelColour> distinctColours(const WorkingPicture& picture) {
    const std::uint32_t* pixels = picture.pixelData();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    Colours colours(count);
    std::transform(pixels, pixels + count, colours.begin(),
                   [](std::uint32_t p) { return static_cast<PixelColour>(p); });
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

}  // namespace quintarel
