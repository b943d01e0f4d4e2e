/*
 * Works out the highest slot any pixel of a scan is numbered by, looking up each new colour run in
 * either the census's colour table or the fixed table, through one lookup shared by the scan.
 */
#include "numbered_table.h"

#include <algorithm>

#include "pixel_scan.h"

namespace quintarel {

std::int32_t highestNumberedSlot(const WorkingPicture& picture, const PictureSize& size,
                                 const ColourTables& tables, bool fixedTableInUse) {
    // Clamped so that a fixed table claiming more than the usable slots is searched only within
    // them.
    const std::int32_t fixed = std::min(tables.FixedColourCount, ColourSlots::UsableSlots);
    const auto slotOf = [&](PixelColour c) -> std::int32_t {
        if (!fixedTableInUse) return tables.ColourTable.lowestSlot(c, ColourSlots::UsableSlots);
        if (const std::int32_t s = tables.FixedColourTable.lowestSlot(c, fixed)) return s;
        // Black that the fixed table lacks takes the slot after the fixed colours, e.g. 16 fixed
        // colours give slot 17; with all slots fixed it counts as unfound (0).
        return c == 0 && fixed < ColourSlots::UsableSlots ? fixed + 1 : 0;
    };
    std::int32_t highest = 0;
    PixelColour last = 0;
    bool seen = false;
    scanPixels(picture, size, [&](PixelColour c) {
        // A pixel that repeats the one before has the same slot, so the lookup is skipped.
        if (seen && c == last) return;
        seen = true;
        last = c;
        highest = std::max(highest, slotOf(c));
    });
    return highest;
}

}  // namespace quintarel
