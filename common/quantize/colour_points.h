#pragma once
// The colours of one or more pictures on the grid the colour words hold
// (5 bits a channel), each with how many pixels fall on it and their mean
// colour. Clear pixels have no colour and are not counted.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "working_picture.h"

namespace quintarel::quantize {

inline constexpr std::uint32_t GridPlaces = 32768;

// A colour's place on the grid: the top 5 bits of red, green and blue.
inline std::uint32_t gridPlace(PixelColour colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return ((c >> 3) & 0x1Fu) | ((c >> 6) & 0x3E0u) | ((c >> 9) & 0x7C00u);
}

// The colour a grid place stands for, as the 32768-colour reduction writes
// it: each 5-bit channel v as v * 8.
inline PixelColour gridColour(std::uint32_t place) {
    return static_cast<PixelColour>((place & 0x1Fu) << 3 | (place & 0x3E0u) << 6 |
                                    (place & 0x7C00u) << 9);
}

class ColourPoints {
  public:
    ColourPoints() : counts_(GridPlaces, 0), sums_(GridPlaces * 3, 0) {}

    // Pixels as WorkingPicture holds them.
    void add(const std::uint32_t* pixels, std::size_t count);

    std::uint64_t count(std::uint32_t place) const { return counts_[place]; }
    std::size_t distinct() const;  // places with a pixel
    // The mean colour of the pixels on a place (itself for a reduced picture).
    PixelColour meanColour(std::uint32_t place) const;

    // The colours counted with their pixels, in the order of their values:
    // each colour as it is while there are at most ExactColours of them,
    // else each place's mean.
    std::vector<std::pair<PixelColour, std::uint64_t>> colours() const;
    static constexpr std::size_t ExactColours = 65536;

  private:
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint64_t> sums_;  // red, green and blue of each place's pixels
    std::unordered_map<std::uint32_t, std::uint64_t> exact_;
    bool tooMany_ = false;  // more than ExactColours: exact_ is left
};

}  // namespace quintarel::quantize
