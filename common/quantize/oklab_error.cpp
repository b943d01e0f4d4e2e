/*
 * Measures how far colours moved, in Oklab distance. oklabError compares two pixel buffers pixel
 * by pixel and skips pixels that were clear before. It caches the distance for each distinct
 * (before, after) pair and reports the mean and the 95th-percentile distance. mappingError
 * predicts the same two figures from grid-colour counts alone. It maps each occupied grid place to
 * its nearest palette colour with NearestLab and weights each distance by that place's pixel
 * count.
 */
#include "oklab_error.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "nearest_lab.h"
#include "oklab.h"

namespace quintarel::quantize {

OklabError oklabError(const std::uint32_t* before, const std::uint32_t* after, std::size_t count) {
    std::unordered_map<std::uint64_t, float> known;  // (before, after) -> distance
    std::vector<float> distances;
    distances.reserve(count);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (before[i] == static_cast<std::uint32_t>(ClearPixel)) continue;
        float d = 0;
        // An unchanged pixel adds a distance of zero with no lookup, but it still counts toward
        // the mean and the percentile.
        if (before[i] != after[i]) {
            // Before goes in the high 32 bits and after in the low 32, so each ordered pair has
            // its own cache entry.
            const std::uint64_t key = static_cast<std::uint64_t>(before[i]) << 32 | after[i];
            auto [it, added] = known.try_emplace(key, 0.0F);
            if (added)
                it->second = std::sqrt(squaredDistance(labOf(static_cast<PixelColour>(before[i])),
                                                       labOf(static_cast<PixelColour>(after[i]))));
            d = it->second;
        }
        distances.push_back(d);
        sum += d;
    }
    if (distances.empty()) return {};
    // at is ceil(0.95 n) minus 1. For n = 20, at = 18, the 19th smallest distance; for n = 1, at =
    // 0.
    const std::size_t at =
        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(distances.size()))) - 1;
    std::nth_element(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(at),
                     distances.end());
    return {sum / static_cast<double>(distances.size()), distances[at]};
}

OklabError mappingError(const ColourPoints& points, const std::vector<PixelColour>& palette) {
    std::vector<Lab> labs;
    labs.reserve(palette.size());
    for (const PixelColour c : palette) labs.push_back(labOf(c));
    const NearestLab nearest(labs);
    std::vector<std::pair<float, std::uint64_t>> distances;  // distance, pixels
    std::uint64_t total = 0;
    double sum = 0;
    for (std::uint32_t place = 0; place < GridPlaces; ++place) {
        const std::uint64_t count = points.count(place);
        if (count == 0) continue;
        const Lab lab = labOf(gridColour(place));
        const float d = std::sqrt(squaredDistance(lab, labs[nearest.nearest(lab)]));
        distances.emplace_back(d, count);
        total += count;
        sum += static_cast<double>(d) * static_cast<double>(count);
    }
    // Zero pixels on the grid, or an all-zero ColourPoints, gives a zero mean and p95.
    if (total == 0) return {};
    std::sort(distances.begin(), distances.end());
    // For a total of 100 pixels, wanted is 95. The loop below returns the distance at which the
    // running count, taken in ascending order of distance, first reaches 95.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(0.95 * static_cast<double>(total)));
    std::uint64_t seen = 0;
    float p95 = 0;
    for (const auto& [d, count] : distances) {
        seen += count;
        p95 = d;
        if (seen >= wanted) break;
    }
    return {sum / static_cast<double>(total), p95};
}

}  // namespace quintarel::quantize
