/*
 * Builds one palette over several pictures. `take` checks a colour against the slots held so far
 * and appends it when new, and `add` feeds each change of colour in a picture's scan through
 * `take`, stopping at the first colour that finds no room.
 */
#include "palette_census.h"

#include <stdexcept>

#include "pixel_scan.h"

namespace quintarel {

bool PaletteCensus::take(PixelColour c) {
    const auto count = static_cast<std::int32_t>(colours_.size());
    // With nothing held, every colour is new; otherwise a colour found in the first `count` slots
    // is already held.
    if (count > 0 && slots_.lowestSlot(c, count) != 0) return false;
    // A new colour when 256 are held is the overflow, and nothing is appended.
    if (count == MaxColours) return true;
    colours_.push_back(c);
    // Slots count from 1, so the new colour's slot is its place in `colours_` plus one.
    slots_.setSlot(count + 1, c);
    return false;
}

void PaletteCensus::takeSlots(const std::vector<PixelColour>& slots) {
    if (!colours_.empty() || slots.size() > static_cast<std::size_t>(MaxColours))
        throw std::invalid_argument("slots are taken into an empty census, at most 256");
    for (const PixelColour c : slots) {
        colours_.push_back(c);
        slots_.setSlot(static_cast<std::int32_t>(colours_.size()), c);
    }
}

CensusResult PaletteCensus::add(const WorkingPicture& picture, const PictureSize& size) {
    // Read before anything is added, so that an icon leaves the palette alone.
    const PixelColour first = picture.readPixel(1, 1);
    const bool inside = first != -1;  // -1: outside the picture
    // The corner pixel goes in before the scan so that it leads the palette, as slot 1 does in a
    // single picture's census.
    if (inside && take(first)) return {CensusOutcome::Overflow, 1, 1};
    PixelColour last = first;
    bool seen = inside;
    const ScanStop stop = scanPixels(picture, size, [&](PixelColour c) {
        // Returning true keeps the scan going; a run of one colour is taken once.
        if (seen && c == last) return true;
        seen = true;
        last = c;
        // False stops the scan, and `stop` then names the pixel of the colour with no room.
        return !take(c);
    });
    if (stop.stopped) return {CensusOutcome::Overflow, stop.column, stop.row};
    return {};
}

}  // namespace quintarel
