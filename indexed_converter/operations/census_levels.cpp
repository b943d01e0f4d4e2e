#include "census_levels.h"

#include <cstddef>

#include "colour_slots.h"
#include "pixel_scan.h"

namespace quintarel {
namespace {

constexpr std::size_t LevelCount = CensusLevels.size();

PixelColour atLevel(PixelColour c, std::size_t level) {
    // Outside the bitmap a scan reads -1, which no reduction rewrites.
    if (c == -1 || !CensusLevels[level]) return c;
    return reducedColour(c, *CensusLevels[level]);
}

// One level's census on its own fresh table.
struct LevelCounter {
    ColourSlots table;
    std::int32_t count = 1;
    PixelColour last = 0;
};

// Each coarser reduction keeps a subset of the bits of a finer one, so two
// pixels alike at one level are alike at every coarser level, and a level
// never has more colours than a finer one. Hence the levels still counting
// are always the coarsest ones, from `open` on; and a pixel whose colour a
// level has already met (the previous pixel's, or one in its table) brings
// nothing new to the coarser levels either, so the pass stops there.
class Counters {
  public:
    explicit Counters(PixelColour first) {
        for (std::size_t level = 0; level < LevelCount; ++level) {
            LevelCounter& c = levels_[level];
            c.last = atLevel(first, level);
            c.table.setSlot(1, c.last);
        }
    }

    // False once every level has overflowed.
    bool counting() const { return open_ < LevelCount; }

    template <typename Place>
    void add(PixelColour colour, Place place) {
        for (std::size_t level = open_; level < LevelCount; ++level) {
            LevelCounter& c = levels_[level];
            const PixelColour reduced = atLevel(colour, level);
            if (reduced == c.last) return;
            c.last = reduced;
            if (c.table.lowestSlot(reduced, c.count) != 0) return;
            ++c.count;
            c.table.setSlot(c.count, reduced);
            if (c.count > MaxColours) {
                const auto [column, row] = place();
                results_[level].result = {CensusOutcome::Overflow, column, row};
                open_ = level + 1;  // finer levels have overflowed already
            }
        }
    }

    std::array<LevelCensus, LevelCount> results() {
        for (std::size_t level = 0; level < LevelCount; ++level)
            results_[level].count = levels_[level].count;
        return results_;
    }

  private:
    std::array<LevelCounter, LevelCount> levels_;
    std::array<LevelCensus, LevelCount> results_{};
    std::size_t open_ = 0;
};

struct Place {
    std::int32_t column;
    std::int32_t row;
};

}  // namespace

std::array<LevelCensus, CensusLevels.size()> censusAtEveryLevel(const WorkingPicture& picture,
                                                                const PictureSize& size) {
    Counters counters(picture.readPixel(1, 1));  // throws for an icon before anything else
    // The scan visits pixels in row order over `size`, so a pixel's place
    // follows from how many came before it.
    const auto width = static_cast<std::size_t>(size.PictureWidth);
    std::size_t index = 0;
    scanPixels(picture, size, [&](PixelColour c) {
        counters.add(c, [&] {
            return Place{static_cast<std::int32_t>(index % width),
                         static_cast<std::int32_t>(index / width)};
        });
        ++index;
        return counters.counting();
    });
    return counters.results();
}

}  // namespace quintarel
