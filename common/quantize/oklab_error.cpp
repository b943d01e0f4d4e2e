#include "oklab_error.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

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
        if (before[i] != after[i]) {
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
    const std::size_t at =
        static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(distances.size()))) - 1;
    std::nth_element(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(at),
                     distances.end());
    return {sum / static_cast<double>(distances.size()), distances[at]};
}

}  // namespace quintarel::quantize
