#include "row_census.h"

#include <algorithm>

#include "census_in_blocks.h"
#include "known_slots.h"

namespace quintarel {
namespace {

// Rows are read and reduced this many pixels at a time (two rows at least).
constexpr std::size_t BlockPixels = std::size_t{1} << 16;
// From this many pixels on, colours are looked up through a table of them.
constexpr std::size_t TableFrom = std::size_t{1} << 16;

// Each colour's slot. For a large picture through a table of the colours
// given slots (KnownColours: a few pages however the colours lie); for a
// small one through the slots' own index, which costs nothing to set up. A
// new colour takes the next slot, as the census gives it.
class SlotFinder {
  public:
    SlotFinder(ColourSlots& table, PixelColour first, bool large) : table_(table), large_(large) {
        add(first);
    }

    // The colour's slot, 0 once a 257th colour is met.
    std::int32_t operator()(std::uint32_t c) {
        const auto s = large_ ? static_cast<std::int32_t>(view_.slotOf(c))
                              : table_.lowestSlot(static_cast<PixelColour>(c), count_);
        return s != 0 ? s : add(static_cast<PixelColour>(c));
    }
    std::int32_t count() const { return count_; }
    // For a large picture, each of `n` pixels' slot less one into `out`
    // when all of them have slots already (vector lookups where the
    // processor has them); false, the bytes meaning nothing, otherwise.
    bool allKnown(const std::uint32_t* pixels, std::size_t n, std::uint8_t* out) const {
        return large_ && slotsOfKnownColours(pixels, n, *view_.table,
                                             static_cast<std::uint32_t>(count_), out);
    }

  private:
    std::int32_t add(PixelColour colour) {
        ++count_;
        table_.setSlot(count_, colour);
        if (count_ > MaxColours) return 0;
        if (large_) {
            colours_.add(static_cast<std::uint32_t>(colour), static_cast<std::uint32_t>(count_));
            colours_.view(view_);
        }
        return count_;  // -1 (no pixel at column 1, row 1) takes its slot and is never met
    }

    ColourSlots& table_;
    const bool large_;
    std::int32_t count_ = 0;
    KnownColours colours_;
    KnownColours::View view_;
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
    {
        // The pages are faulted in as rows arrive for them: a picture whose
        // data ends early costs what it holds, not what it claims.
        const LazyCommit untilCounted;
        slots.resize(count);
    }
    if (threads > 1 && height > blockRows)
        return takeCensusInBlocks(rows, reductions, blockRows, tables, slots.data(), threads);
    PagesOnReach pages(slots.data(), count);
    PixelBuffer block(std::min(blockRows, height) * width);  // not filled: rows are read into it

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
    SlotFinder slotOf(tables.ColourTable, first, count >= TableFrom);
    // Byte stores may alias anything: the loop keeps what it reads in locals.
    std::uint8_t* const out = slots.data();
    const std::uint32_t* const pixels = block.data();
    std::uint32_t last = static_cast<std::uint32_t>(first);
    std::uint8_t lastSlot = 0;
    for (std::size_t done = 0; done < count;) {
        pages.reach(done + inBlock);
        for (std::size_t i = slotOf.allKnown(pixels, inBlock, out + done) ? inBlock : 0;
             i < inBlock; ++i) {
            const std::uint32_t c = pixels[i];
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
            out[done + i] = lastSlot;
        }
        done += inBlock;
        if (done < count) inBlock = readBlock();
    }
    tables.ColourCount = slotOf.count();
    return {};
}

}  // namespace quintarel
