#include "colour_census.h"

#include <cstddef>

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

    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    CensusResult result;
    const auto overflowAt = [&](std::int32_t column, std::int32_t row) {
        result = {CensusOutcome::Overflow, column, row};
    };
    if (scanCoversBitmap(picture, size)) {
        const std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < count; ++i)
            if (counter.add(static_cast<PixelColour>(pixel[i]))) {
                overflowAt(static_cast<std::int32_t>(i % static_cast<std::size_t>(width)),
                           static_cast<std::int32_t>(i / static_cast<std::size_t>(width)));
                break;
            }
    } else {
        for (std::int32_t row = 0; row < height && result.outcome == CensusOutcome::Success; ++row)
            for (std::int32_t column = 0; column < width; ++column)
                if (counter.add(picture.readPixel(column, row))) {
                    overflowAt(column, row);
                    break;
                }
    }
    tables.ColourCount = counter.count;
    return result;
}

void fixColourTable(ColourTables& tables) {
    for (std::int32_t n = 1; n <= tables.ColourCount; ++n)
        tables.FixedColourTable.setSlot(n, tables.ColourTable.slot(n));
    tables.FixedColourCount = tables.ColourCount;
}

}  // namespace quintarel
