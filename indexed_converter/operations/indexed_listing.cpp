#include "indexed_listing.h"

#include <stdexcept>
#include <string>

#include "addend_text.h"
#include "data_line_packer.h"
#include "listing_vocabulary.h"
#include "number_text.h"
#include "numbered_table.h"
#include "pixel_scan.h"

namespace quintarel {

namespace {

// `picture`, when given, adds the check against the numbered table.
IndexedCheckResult checkListing(const WorkingPicture* picture, const PictureSize& size,
                                const IndexedListingInput& input, ColourTables& tables) {
    if (!spriteWidthFits(size, input.options)) return {IndexedCheck::Size};

    const std::int32_t addend = addendOf(input.addendText);
    // In 64 bits, so that a huge addend fails here instead of wrapping round.
    if (std::int64_t{addend} + tables.ColourCount > MaxColours) return {IndexedCheck::Addend};
    if (picture &&
        std::int64_t{addend} + highestNumberedSlot(*picture, size, tables, input.fixedTableInUse) >
            MaxColours)
        return {IndexedCheck::Addend};

    if (input.fixedTableInUse) {
        for (std::int32_t n = 1; n <= tables.FixedColourCount; ++n)
            tables.ColourTable.setSlot(n, tables.FixedColourTable.slot(n));
        for (std::int32_t n = tables.FixedColourCount + 1; n <= ColourSlots::UsableSlots; ++n)
            tables.ColourTable.setSlot(n, 0);
    }
    return {IndexedCheck::Ok, addend};
}

}  // namespace

IndexedCheckResult checkIndexedListing(const PictureSize& size, const IndexedListingInput& input,
                                       ColourTables& tables) {
    return checkListing(nullptr, size, input, tables);
}

IndexedCheckResult checkIndexedListing(const WorkingPicture& picture, const PictureSize& size,
                                       const IndexedListingInput& input, ColourTables& tables) {
    return checkListing(&picture, size, input, tables);
}

namespace {

// The pixel number of one colour: its lowest usable slot, less one, plus
// the addend. The previous pixel's answer is kept, since neighbours mostly
// share a colour. Cannot overflow: the check keeps the addend at most
// 256 - ColourCount, and a hexadecimal addend at least -2147483648.
class PixelNumbers {
  public:
    // Slot 1's colour is its own lowest slot, so it seeds the kept answer.
    PixelNumbers(const ColourSlots& table, std::int32_t addend)
        : table_(table), addend_(addend), last_(table.slot(1)), number_(addend) {}

    // False when no usable slot holds `c`.
    bool lookUp(PixelColour c) {
        if (c == last_) return true;
        const std::int32_t s = table_.lowestSlot(c, ColourSlots::UsableSlots);
        if (s == 0) return false;
        last_ = c;
        number_ = (s - 1) + addend_;
        return true;
    }
    std::int32_t number() const { return number_; }

  private:
    const ColourSlots& table_;
    std::int32_t addend_;
    PixelColour last_;
    std::int32_t number_;
};

}  // namespace

void writeIndexedHead(const PictureSize& size, const IndexedListingInput& input,
                      const ColourTables& tables, LineSink& sink) {
    sink.replaceAll(IndexedSizeRem);
    std::string sizeLine(DataPrefix);
    sizeLine += std::to_string(size.PictureWidth);
    sizeLine += ',';
    sizeLine += std::to_string(size.PictureHeight);
    sizeLine += ',';
    sizeLine += input.countText;
    sizeLine += ',';
    sizeLine += input.addendText;
    sink.addLine(sizeLine);
    sink.addLine(ColourTableRem);

    DataLinePacker packer(sink, input.options.hexadecimal);
    packer.startSection();
    for (std::int32_t n = 1; n <= tables.ColourCount; ++n)
        packer.add(makeColourWord(tables.ColourTable.slot(n), input.options), ColourWordDigits,
                   false);
    packer.closeSection();

    sink.addLine(PixelNumbersRem);
}

IndexedListingResult writeIndexedListing(const WorkingPicture& picture, const PictureSize& size,
                                         const IndexedListingInput& input,
                                         const IndexedCheckResult& passed,
                                         const ColourTables& tables, LineSink& sink) {
    writeIndexedHead(size, input, tables, sink);
    DataLinePacker packer(sink, input.options.hexadecimal);
    packer.startSection();
    PixelNumbers numbers(tables.ColourTable, passed.addend);
    const ScanStop stop = scanPixels(picture, size, [&](PixelColour c, bool last) {
        if (!numbers.lookUp(c)) return false;
        packer.add(numbers.number(), PixelNumberDigits, last);
        return true;
    });
    if (!stop.stopped) return {};
    // Read again rather than kept by the scan, which keeps the loop free of it.
    return {IndexedOutcome::NotInFixedTable, stop.column, stop.row,
            picture.readPixel(stop.column, stop.row)};
}

messages::BoxText failureBox(IndexedCheck failure) {
    switch (failure) {
        case IndexedCheck::Size:
            return messages::SizeFailure;
        case IndexedCheck::Addend:
            return messages::AddendFailure;
        case IndexedCheck::Ok:
            break;
    }
    throw std::invalid_argument("a passed check has no message box");
}

messages::BoxText failureBox(IndexedOutcome failure) {
    if (failure == IndexedOutcome::NotInFixedTable) return messages::NotInFixedTableFailure;
    throw std::invalid_argument("a finished listing has no message box");
}

}  // namespace quintarel
