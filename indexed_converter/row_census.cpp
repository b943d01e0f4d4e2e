#include "row_census.h"

#include <algorithm>

namespace quintarel {
namespace {

// Rows are read and reduced this many pixels at a time (two rows at least).
constexpr std::size_t BlockPixels = std::size_t{1} << 16;

// Each colour's slot: a reduced colour (the low three bits of every channel
// 0) through a table of its 15 bits, any other through the slots' index.
// A new colour takes the next slot, as the census gives it.
class SlotFinder {
  public:
    SlotFinder(ColourSlots& table, std::int32_t count)
        : table_(table), count_(count), direct_(std::size_t{1} << 15, 0) {
        for (std::int32_t s = count; s >= 1; --s) remember(table.slot(s), s);
    }

    // The colour's slot, 0 once a 257th colour is met.
    std::int32_t operator()(std::uint32_t c) {
        if (reduced(c)) {
            const std::int32_t s = direct_[key(c)];
            if (s != 0) return s;
        } else if (const std::int32_t s = table_.lowestSlot(static_cast<PixelColour>(c), count_)) {
            return s;
        }
        ++count_;
        table_.setSlot(count_, static_cast<PixelColour>(c));
        if (count_ > MaxColours) return 0;
        remember(static_cast<PixelColour>(c), count_);
        return count_;
    }
    std::int32_t count() const { return count_; }

  private:
    static bool reduced(std::uint32_t c) { return (c & 0xFF070707u) == 0; }
    static std::uint32_t key(std::uint32_t c) {
        return ((c >> 3) & 0x1Fu) | ((c >> 6) & 0x3E0u) | ((c >> 9) & 0x7C00u);
    }
    void remember(PixelColour colour, std::int32_t s) {
        const auto c = static_cast<std::uint32_t>(colour);
        if (reduced(c)) direct_[key(c)] = static_cast<std::uint16_t>(s);
    }

    ColourSlots& table_;
    std::int32_t count_;
    std::vector<std::uint16_t> direct_;
};

}  // namespace

CensusResult takeCensusOfRows(RowSource& rows, const std::vector<Reduction>& reductions,
                              ColourTables& tables, SlotBytes& slots) {
    const auto width = static_cast<std::size_t>(rows.width());
    const auto height = static_cast<std::size_t>(rows.height());
    const std::size_t count = width * height;
    const std::size_t blockRows =
        std::max<std::size_t>(2, BlockPixels / std::max<std::size_t>(width, 1));
    std::vector<std::uint32_t> block(std::min(blockRows, height) * width);
    slots.clear();
    slots.resize(count);

    std::size_t row = 0;
    const auto readBlock = [&] {
        const std::size_t n = std::min(blockRows, height - row);
        rows.readRows(n, block.data());
        for (const Reduction reduction : reductions)
            reducePixels(block.data(), n * width, reduction);
        row += n;
        return n * width;
    };
    // Slot 1 is the colour at column 1, row 1, in the first block whatever its size.
    std::size_t inBlock = count > 0 ? readBlock() : 0;
    const PixelColour first =
        width > 1 && height > 1 ? static_cast<PixelColour>(block[width + 1]) : -1;
    tables.ColourTable.setSlot(1, first);
    tables.ColourCount = 1;
    SlotFinder slotOf(tables.ColourTable, 1);
    std::uint32_t last = static_cast<std::uint32_t>(first);
    std::uint8_t lastSlot = 0;
    for (std::size_t done = 0; done < count;) {
        for (std::size_t i = 0; i < inBlock; ++i) {
            const std::uint32_t c = block[i];
            if (c != last) {
                const std::int32_t s = slotOf(c);
                if (s == 0) {
                    // The rest is read as a load of the whole picture would read it.
                    skipRows(rows, height - row);
                    tables.ColourCount = slotOf.count();
                    const std::size_t at = done + i;
                    return {CensusOutcome::Overflow, static_cast<std::int32_t>(at % width),
                            static_cast<std::int32_t>(at / width)};
                }
                last = c;
                lastSlot = static_cast<std::uint8_t>(s - 1);
            }
            slots[done + i] = lastSlot;
        }
        done += inBlock;
        if (done < count) inBlock = readBlock();
    }
    tables.ColourCount = slotOf.count();
    return {};
}

}  // namespace quintarel
