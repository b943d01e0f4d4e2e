/*
 * Finds the first pixel, in row order, whose colour no usable slot of the colour table holds,
 * reading the bitmap buffer directly when the scan covers it and each pixel otherwise. The lookup
 * remembers the last colour found, so runs of one colour skip the slot search. A miss gives
 * NotInFixedTable with its column, row and colour; a full match gives the default result.
 */
#include "fixed_table_check.h"

#include <cstddef>

namespace quintarel {

namespace {

// Whether a usable slot holds a colour; the last colour found is kept, since
// neighbours mostly share one.
class TableLookUp {
  public:
    explicit TableLookUp(const ColourSlots& table) : table_(table), last_(table.slot(1)) {}
    bool holds(PixelColour c) {
        if (c == last_) return true;
        // Only found colours go into last_, so a missing colour is searched again each time it
        // appears.
        if (table_.lowestSlot(c, ColourSlots::UsableSlots) == 0) return false;
        last_ = c;
        return true;
    }

  private:
    const ColourSlots& table_;
    PixelColour last_;
};

IndexedListingResult missing(std::int32_t column, std::int32_t row, PixelColour colour) {
    return {IndexedOutcome::NotInFixedTable, column, row, colour};
}

}  // namespace

IndexedListingResult findPixelNotInTable(const WorkingPicture& picture, const PictureSize& size,
                                         const ColourTables& tables) {
    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    TableLookUp table(tables.ColourTable);
    if (scanCoversBitmap(picture, size)) {
        const std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < count; ++i) {
            const auto c = static_cast<PixelColour>(pixel[i]);
            // Index i lies at column i % width, row i / width: with width 640, i 1283 is column 3,
            // row 2.
            if (!table.holds(c))
                return missing(static_cast<std::int32_t>(i % static_cast<std::size_t>(width)),
                               static_cast<std::int32_t>(i / static_cast<std::size_t>(width)), c);
        }
        return {};
    }
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column) {
            const PixelColour c = picture.readPixel(column, row);
            if (!table.holds(c)) return missing(column, row, c);
        }
    return {};
}

}  // namespace quintarel
