#pragma once
// A picture brought to at most N colours (clear pixels not counted): left
// as it is when it has no more, else mapped to a palette chosen for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "colour_mapping.h"
#include "working_picture.h"

namespace quintarel::quantize {

struct QuantizeRequest {
    int colours = 256;               // 1 to 256
    std::vector<PixelColour> fixed;  // kept as they are and counted first
    Dither dither = Dither::None;
};

struct Quantized {
    bool changed = false;  // false: it fitted and not a pixel changed
    // The colours beside the fixed ones its pixels may now hold: its own in
    // the order first met when it fitted, else those chosen for it.
    std::vector<PixelColour> added;
};

// The whole bitmap of `picture`. Throws PlatformError for an icon or metafile.
Quantized quantizePicture(WorkingPicture& picture, const QuantizeRequest& request);

// The colours of `count` pixels not among `fixed`, in the order first met;
// none when there are more than `room` of them.
std::optional<std::vector<PixelColour>> coloursWithin(const std::uint32_t* pixels,
                                                      std::size_t count,
                                                      const std::vector<PixelColour>& fixed,
                                                      std::size_t room);

}  // namespace quintarel::quantize
