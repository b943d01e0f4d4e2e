#include "fixed_table_check.h"

#include "pixel_scan.h"

namespace quintarel {

namespace {

// Whether a usable slot holds a colour; the last colour found is kept, since
// neighbours mostly share one.
class TableLookUp {
  public:
    explicit TableLookUp(const ColourSlots& table) : table_(table), last_(table.slot(1)) {}
    bool holds(PixelColour c) {
        if (c == last_) return true;
        if (table_.lowestSlot(c, ColourSlots::UsableSlots) == 0) return false;
        last_ = c;
        return true;
    }

  private:
    const ColourSlots& table_;
    PixelColour last_;
};

}  // namespace

IndexedListingResult findPixelNotInTable(const WorkingPicture& picture, const PictureSize& size,
                                         const ColourTables& tables) {
    TableLookUp table(tables.ColourTable);
    const ScanStop stop = scanPixels(picture, size, [&](PixelColour c) { return table.holds(c); });
    if (!stop.stopped) return {};
    return {IndexedOutcome::NotInFixedTable, stop.column, stop.row,
            picture.readPixel(stop.column, stop.row)};
}

}  // namespace quintarel
