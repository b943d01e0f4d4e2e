/*
 * Reduces a picture to a limited number of colours. coloursWithin first checks whether the
 * non-clear pixels already fit into the room left beside the fixed colours; if they do, the
 * picture is returned untouched with its own colours. Otherwise the pixels are counted into
 * ColourPoints and choosePalette picks the added colours. mapToPalette then rewrites the pixels in
 * place to the fixed colours followed by the added ones.
 */
#include "quantize.h"

#include <algorithm>
#include <unordered_set>

#include "colour_points.h"
#include "palette_choice.h"

namespace quintarel::quantize {

std::optional<std::vector<PixelColour>> coloursWithin(const std::uint32_t* pixels,
                                                      std::size_t count,
                                                      const std::vector<PixelColour>& fixed,
                                                      std::size_t room) {
    std::unordered_set<std::uint32_t> seen;
    for (const PixelColour c : fixed) seen.insert(storedPixel(c));
    // Clear pixels are pre-seen, so they never count as a colour of their own.
    seen.insert(static_cast<std::uint32_t>(ClearPixel));
    std::vector<PixelColour> own;
    // Starting at ClearPixel lets a run of identical pixels skip the set lookup after its first
    // pixel; ClearPixel itself is already in seen.
    std::uint32_t last = static_cast<std::uint32_t>(ClearPixel);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if (p == last) continue;
        last = p;
        if (!seen.insert(p).second) continue;
        // The check fails at the first new colour beyond room. With room 0, any colour outside
        // fixed gives nullopt.
        if (own.size() == room) return std::nullopt;
        own.push_back(static_cast<PixelColour>(p));
    }
    return own;
}

Quantized quantizePicture(WorkingPicture& picture, const QuantizeRequest& request) {
    std::uint32_t* pixels = picture.pixelData();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    const auto colours = static_cast<std::size_t>(std::max(1, request.colours));
    // room is colours minus the number of fixed colours, floored at zero. For example, 4 colours
    // with 6 fixed gives a room of 0.
    const std::size_t room = colours - std::min(colours, request.fixed.size());
    if (auto own = coloursWithin(pixels, count, request.fixed, room))
        return {false, std::move(*own)};
    ColourPoints points;
    points.add(pixels, count);
    Quantized result{true, choosePalette(points, request.colours, request.fixed)};
    std::vector<PixelColour> palette = request.fixed;
    palette.insert(palette.end(), result.added.begin(), result.added.end());
    // The palette can be empty, for example when no fixed colours were given and choosePalette
    // found nothing to add; the pixels are then left as they are.
    if (!palette.empty())
        mapToPalette(pixels, picture.width(), picture.height(), palette, request.dither);
    return result;
}

}  // namespace quintarel::quantize
