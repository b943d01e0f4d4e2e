#pragma once
// Shared by the indexed converter's tests.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "colour_slots.h"
#include "fixtures.h"
#include "text_box_lines.h"
#include "text_lines.h"
#include "working_picture.h"

namespace quintarel {

// Failures show the slots rather than the bytes of the index.
inline void PrintTo(const ColourSlots& table, std::ostream* out) {
    *out << "{";
    for (std::int32_t n = 1; n <= ColourSlots::SlotCount; ++n)
        *out << (n > 1 ? "," : "") << table.slot(n);
    *out << "}";
}

}  // namespace quintarel

namespace quintarel::testing {

// A colour from its three channels.
constexpr PixelColour channels(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<PixelColour>(r | g << 8 | b << 16);
}

// A bitmap whose pixels, in scan order, are the given colours.
inline WorkingPicture bitmapOf(std::int32_t width, std::int32_t height,
                               const std::vector<PixelColour>& colours) {
    PixelBuffer pixels(colours.begin(), colours.end());
    return WorkingPicture::bitmap(width, height, std::move(pixels));
}

// `count` distinct colours (up to 400), none of them 0.
inline std::vector<PixelColour> distinctColours(int count) {
    std::vector<PixelColour> out;
    for (int i = 1; i <= count; ++i) out.push_back(static_cast<PixelColour>(i * 40503));
    return out;
}

}  // namespace quintarel::testing
