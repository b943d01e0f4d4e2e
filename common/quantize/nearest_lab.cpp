/*
 * Finds the palette colour nearest to a target in Oklab without testing every colour. The
 * constructor copies the palette once, with each colour's original index, and sorts the copy by
 * lightness. nearest() starts at the target's lightness and scans upwards and then downwards. Each
 * direction stops once the lightness gap alone, squared, exceeds the best squared distance found
 * so far. Equal distances go to the lower original index.
 */
#include "nearest_lab.h"

#include <algorithm>
#include <stdexcept>

namespace quintarel::quantize {

NearestLab::NearestLab(const std::vector<Lab>& palette) {
    if (palette.empty()) throw std::invalid_argument("no palette colour to be near");
    byLightness_.reserve(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) byLightness_.push_back({palette[i], i});
    std::stable_sort(byLightness_.begin(), byLightness_.end(),
                     [](const Entry& x, const Entry& y) { return x.lab.L < y.lab.L; });
}

std::size_t NearestLab::nearest(const Lab& target) const {
    // This is the first entry whose L is at least the target's. The upward scan starts here and
    // the downward scan at the entry before it, so each entry is visited at most once.
    const auto start =
        std::lower_bound(byLightness_.begin(), byLightness_.end(), target.L,
                         [](const Entry& e, float lightness) { return e.lab.L < lightness; });
    // A value of size() means no entry has been considered yet, so bestDistance is not read until
    // the first call to consider sets it.
    std::size_t best = byLightness_.size();
    float bestDistance = 0;
    const auto consider = [&](const Entry& e) {
        const float d = squaredDistance(e.lab, target);
        if (best == byLightness_.size() || d < bestDistance ||
            (d == bestDistance && e.index < best)) {
            best = e.index;
            bestDistance = d;
        }
    };
    // Once the lightness alone is farther than the best, so is every colour beyond.
    for (auto it = start; it != byLightness_.end(); ++it) {
        const float dL = it->lab.L - target.L;
        // The test uses a strict > so that an entry whose lightness gap exactly equals the best
        // distance is still weighed. Such an entry may tie and win on a lower index.
        if (best != byLightness_.size() && dL * dL > bestDistance) break;
        consider(*it);
    }
    for (auto it = start; it != byLightness_.begin();) {
        --it;
        const float dL = target.L - it->lab.L;
        if (best != byLightness_.size() && dL * dL > bestDistance) break;
        consider(*it);
    }
    return best;
}

}  // namespace quintarel::quantize
