#include "missing_colours.h"

#include <unordered_map>

#include "pixel_scan.h"

namespace quintarel {

// Scans the picture once and collects each stored colour whose reduced colour no slot from 1 to
// ColourCount holds, along with its pixel count and first position.
std::vector<MissingColour> findMissingColours(const WorkingPicture& picture,
                                              const PictureSize& size,
                                              const std::vector<Reduction>& reductions,
                                              const ColourTables& tables) {
    std::vector<MissingColour> missing;
    // Each stored colour met: its place in `missing`, or -1 when the table holds it.
    std::unordered_map<PixelColour, std::ptrdiff_t> known;
    PixelColour last = 0;
    // -2 forces a lookup on the first pixel, and -1 means the table holds the colour, so neither
    // counts pixels.
    std::ptrdiff_t lastAt = -2;  // none yet
    std::int64_t index = 0;
    const std::int64_t width = size.PictureWidth;
    scanPixels(picture, size, [&](PixelColour c) {
        // A run of one colour skips the map entirely.
        if (lastAt == -2 || c != last) {
            auto [it, added] = known.try_emplace(c, -1);
            if (added) {
                PixelColour r = c;
                for (const Reduction reduction : reductions) r = reducedColour(r, reduction);
                if (tables.ColourTable.lowestSlot(r, tables.ColourCount) == 0) {
                    it->second = static_cast<std::ptrdiff_t>(missing.size());
                    // For example, with width 10, scan index 23 is column 3, row 2.
                    missing.push_back({c, r, 0, static_cast<std::int32_t>(index % width),
                                       static_cast<std::int32_t>(index / width)});
                }
            }
            last = c;
            lastAt = it->second;
        }
        if (lastAt >= 0) ++missing[static_cast<std::size_t>(lastAt)].pixels;
        ++index;
    });
    return missing;
}

}  // namespace quintarel
