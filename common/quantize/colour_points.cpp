/*
 * Accumulates pixel statistics across any number of add calls. Each grid place always gets a count
 * and the sums of three channels. Each colour gets an exact count until more than ExactColours
 * distinct colours appear; from then on only the grid is kept. colours() reports the exact colours
 * while they last, otherwise each occupied place's mean, and sorts either list by colour value.
 */
#include "colour_points.h"

#include <algorithm>

namespace quintarel::quantize {

void ColourPoints::add(const std::uint32_t* pixels, std::size_t count) {
    std::uint32_t last = static_cast<std::uint32_t>(ClearPixel);
    std::uint64_t* lastCount = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (p == static_cast<std::uint32_t>(ClearPixel)) continue;
        if (!tooMany_) {
            // Runs of one colour reuse the counter found for the first, skipping the hash lookup.
            // unordered_map keeps references to its elements valid across rehashing, so the
            // pointer survives later insertions.
            if (p != last || lastCount == nullptr) {
                lastCount = &exact_[p];
                last = p;
            }
            ++*lastCount;
            // The 65537th distinct colour ends exact counting for good: the map is emptied and
            // tooMany_ is never reset, while the grid sums below carry on.
            if (exact_.size() > ExactColours) {
                tooMany_ = true;
                exact_.clear();
                lastCount = nullptr;
            }
        }
        const std::uint32_t place = gridPlace(static_cast<PixelColour>(p));
        ++counts_[place];
        std::uint64_t* sum = &sums_[std::size_t{place} * 3];
        // Bytes 0, 1 and 2 are summed per place, in the channel order gridPlace reads them.
        sum[0] += p & 0xFFu;
        sum[1] += (p >> 8) & 0xFFu;
        sum[2] += (p >> 16) & 0xFFu;
    }
}

PixelColour ColourPoints::meanColour(std::uint32_t place) const {
    const std::uint64_t n = counts_[place];
    if (n == 0) return gridColour(place);
    const std::uint64_t* sum = &sums_[std::size_t{place} * 3];
    // Rounds to nearest with halves going up: a sum of 5 over n = 2 gives (5 + 1) / 2 = 3.
    const auto channel = [&](int i) { return static_cast<std::uint32_t>((sum[i] + n / 2) / n); };
    return static_cast<PixelColour>(channel(0) | channel(1) << 8 | channel(2) << 16);
}

std::vector<std::pair<PixelColour, std::uint64_t>> ColourPoints::colours() const {
    std::vector<std::pair<PixelColour, std::uint64_t>> out;
    if (!tooMany_) {
        for (const auto& [colour, n] : exact_)
            out.emplace_back(static_cast<PixelColour>(colour), n);
    } else {
        for (std::uint32_t place = 0; place < GridPlaces; ++place)
            if (counts_[place] > 0) out.emplace_back(meanColour(place), counts_[place]);
    }
    // The map has no order, so both lists are sorted. Colours are unique, so the count never
    // decides the order.
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t ColourPoints::distinct() const {
    // Counts grid places even while exact colours are kept, so colours that differ only in their
    // low three bits count as one.
    return static_cast<std::size_t>(
        std::count_if(counts_.begin(), counts_.end(), [](std::uint64_t n) { return n > 0; }));
}

}  // namespace quintarel::quantize
