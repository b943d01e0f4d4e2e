#pragma once
// One palette for a set of pictures: the census of each picture in turn,
// each adding the colours the pictures before it did not have.

#include <cstdint>
#include <vector>

#include "colour_census.h"
#include "colour_slots.h"
#include "working_picture.h"

namespace quintarel {

class PaletteCensus {
  public:
    // The picture's colours in the order its own census meets them (the
    // colour at column 1, row 1 first), each one not yet held added at the
    // end. The census's slot 1 read from outside a picture 1 pixel wide or
    // high is no colour of the picture and is left out. On overflow the
    // result names the pixel where the 257th colour was met, and the
    // colours are the 256 held before it. Throws PlatformError for an icon
    // or metafile, adding nothing.
    CensusResult add(const WorkingPicture& picture, const PictureSize& size);

    // A palette file's slots as they stand, repeats included, into a census
    // that holds nothing yet; at most 256 (else std::invalid_argument).
    void takeSlots(const std::vector<PixelColour>& slots);

    // One colour, added when it is new; false when it is new and 256 are held.
    bool addColour(PixelColour c) { return !take(c); }

    const std::vector<PixelColour>& colours() const { return colours_; }

  private:
    // True when `c` is new and there was no room for it.
    bool take(PixelColour c);

    ColourSlots slots_;
    std::vector<PixelColour> colours_;
};

}  // namespace quintarel
