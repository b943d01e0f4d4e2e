#include "colour_census.h"

#include "pixel_scan.h"

namespace quintarel {
namespace {

// One pixel of the scan. `count` is ColourCount; a new colour takes the next
// slot. True when the count has passed 256.
//
// Comparing with every filled slot finds a colour exactly when its lowest
// slot is at most `count`; slots above it may still hold an older census's
// colours, which must not count as found.
struct Counter {
    ColourSlots& table;
    std::int32_t count;
    PixelColour last;  // the previous pixel's colour, always in slots 1..count

    bool add(PixelColour c) {
        if (c == last) return false;
        last = c;
        if (table.lowestSlot(c, count) != 0) return false;
        ++count;
        table.setSlot(count, c);
        return count > MaxColours;
    }
};

}  // namespace

CensusResult takeCensus(const WorkingPicture& picture, const PictureSize& size,
                        ColourTables& tables) {
    // Read before writing anything, so that an icon leaves the tables alone.
    const PixelColour first = picture.readPixel(1, 1);
    tables.ColourTable.setSlot(1, first);
    tables.ColourCount = 1;
    Counter counter{tables.ColourTable, 1, first};

    const ScanStop stop = scanPixels(picture, size, [&](PixelColour c) { return !counter.add(c); });
    tables.ColourCount = counter.count;
    if (stop.stopped) return {CensusOutcome::Overflow, stop.column, stop.row};
    return {};
}

void fixColourTable(ColourTables& tables) {
    for (std::int32_t n = 1; n <= tables.ColourCount; ++n)
        tables.FixedColourTable.setSlot(n, tables.ColourTable.slot(n));
    tables.FixedColourCount = tables.ColourCount;
}

}  // namespace quintarel
