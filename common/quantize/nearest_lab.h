#pragma once
// The nearest of a palette's colours in Oklab, searched outwards from the
// target's lightness so that most of a large palette is never looked at.
// Ties go to the lower index, as a search of every colour in order gives.

#include <cstddef>
#include <vector>

#include "oklab.h"

namespace quintarel::quantize {

class NearestLab {
  public:
    explicit NearestLab(const std::vector<Lab>& palette);  // not empty

    std::size_t nearest(const Lab& target) const;

  private:
    struct Entry {
        Lab lab;
        std::size_t index;
    };
    std::vector<Entry> byLightness_;
};

}  // namespace quintarel::quantize
