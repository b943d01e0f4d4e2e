#include "row_census.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "census_in_blocks.h"

namespace quintarel {
namespace {

// Rows are read and reduced this many pixels at a time (two rows at least).
constexpr std::size_t BlockPixels = std::size_t{1} << 16;
// From this many pixels on, colours are looked up through a table of them all.
constexpr std::size_t DirectTableFrom = std::size_t{1} << 16;

// Each colour's slot. For a large picture through a table of every 24-bit
// colour (ClearPixel apart) whose memory is mapped zeroed and never
// cleared, so that only the pages of the colours met are touched; for a
// small one through the slots' own index, which costs no mapping. A new
// colour takes the next slot, as the census gives it.
class SlotFinder {
  public:
    SlotFinder(ColourSlots& table, PixelColour first, bool large) : table_(table) {
        if (large) {
            slots_.reset(static_cast<std::uint16_t*>(std::calloc(Colours, sizeof(std::uint16_t))));
            if (!slots_) throw std::bad_alloc();
        }
        add(first);
    }

    // The colour's slot, 0 once a 257th colour is met.
    std::int32_t operator()(std::uint32_t c) {
        const std::int32_t s = !slots_ ? table_.lowestSlot(static_cast<PixelColour>(c), count_)
                               : c < Colours ? slots_[c]
                               : c == Clear  ? clear_
                                             : 0;
        return s != 0 ? s : add(static_cast<PixelColour>(c));
    }
    std::int32_t count() const { return count_; }
    // The table of every 24-bit colour (0 where no slot holds it yet), or
    // null for a small picture.
    const std::uint16_t* direct() const { return slots_.get(); }
    static constexpr std::uint32_t Colours = 1u << 24;

  private:
    static constexpr auto Clear = static_cast<std::uint32_t>(ClearPixel);

    std::int32_t add(PixelColour colour) {
        ++count_;
        table_.setSlot(count_, colour);
        if (count_ > MaxColours) return 0;
        const auto c = static_cast<std::uint32_t>(colour);
        if (slots_ && c < Colours) slots_[c] = static_cast<std::uint16_t>(count_);
        if (c == Clear) clear_ = count_;
        return count_;  // -1 (no pixel at column 1, row 1) takes its slot and is never met
    }

    ColourSlots& table_;
    std::int32_t count_ = 0;
    std::int32_t clear_ = 0;
    std::unique_ptr<std::uint16_t[], decltype(&std::free)> slots_{nullptr, &std::free};
};

}  // namespace

CensusResult takeCensusOfRows(RowSource& rows, const std::vector<Reduction>& reductions,
                              ColourTables& tables, SlotBytes& slots, unsigned threads) {
    const auto width = static_cast<std::size_t>(rows.width());
    const auto height = static_cast<std::size_t>(rows.height());
    const std::size_t count = width * height;
    const std::size_t blockRows =
        std::max<std::size_t>(2, BlockPixels / std::max<std::size_t>(width, 1));
    slots.clear();
    if (threads > 1 && height > blockRows) {
        {
            // The threads fault the pages in, each its share.
            const LazyCommit untilCounted;
            slots.resize(count);
        }
        return takeCensusInBlocks(rows, reductions, blockRows, tables, slots.data(), threads);
    }
    slots.resize(count);
    std::vector<std::uint32_t> block(std::min(blockRows, height) * width);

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
    SlotFinder slotOf(tables.ColourTable, first, count >= DirectTableFrom);
    // Byte stores may alias anything: the loop keeps what it reads in locals
    // (the table too: through slotOf it would be read again for every pixel).
    std::uint8_t* const out = slots.data();
    const std::uint32_t* const pixels = block.data();
    const std::uint16_t* const direct = slotOf.direct();
    std::uint32_t last = static_cast<std::uint32_t>(first);
    std::uint8_t lastSlot = 0;
    for (std::size_t done = 0; done < count;) {
        for (std::size_t i = 0; i < inBlock; ++i) {
            const std::uint32_t c = pixels[i];
            if (c != last) {
                const std::int32_t known = direct && c < SlotFinder::Colours ? direct[c] : 0;
                const std::int32_t s = known != 0 ? known : slotOf(c);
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
            out[done + i] = lastSlot;
        }
        done += inBlock;
        if (done < count) inBlock = readBlock();
    }
    tables.ColourCount = slotOf.count();
    return {};
}

}  // namespace quintarel
