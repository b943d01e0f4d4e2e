#pragma once
// How a reader takes a pixel that its alpha makes transparent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "working_picture.h"

namespace quintarel {

// What a transparent pixel reads as. Stored: the colour under it, as if
// there were no alpha at all. Clear: ClearPixel, which sprite data lists as
// colour word 0 whatever colour was stored under it.
enum class TransparentAs { Stored, White, Black, Clear };

// Which pixels are transparent and what they read as: a pixel is
// transparent when its alpha (0-255) is below `alphaCut` (1-255; with 1
// only alpha 0 is), or when it is stored in one of the key colours (as if
// its alpha were 0). With a matte, a pixel at or above the cut but under
// 255 is first blended over the matte colour (straight alpha, per channel,
// rounded), as a drawing program flattens it onto a background.
struct AlphaRule {
    static constexpr std::size_t MaxKeys = 16;

    TransparentAs as = TransparentAs::Stored;
    std::uint8_t alphaCut = 1;
    std::array<std::uint32_t, MaxKeys> keys{};  // 0x00BBGGRR, the first keyCount of them
    std::uint8_t keyCount = 0;
    std::optional<std::uint32_t> matte;  // 0x00BBGGRR

    // Implicit, so that a plain TransparentAs names the rule with the default cut.
    constexpr AlphaRule(TransparentAs transparentAs = TransparentAs::Stored,  // NOLINT
                        std::uint8_t cut = 1)
        : as(transparentAs), alphaCut(cut) {}

    // Whether alpha changes anything at all.
    constexpr bool readsAlpha() const { return as != TransparentAs::Stored || matte.has_value(); }
    // Whether a picture without alpha can have transparent pixels too.
    constexpr bool keysColours() const { return keyCount != 0; }

    constexpr bool keyed(std::uint32_t colour) const {
        for (std::size_t i = 0; i < keyCount; ++i)
            if (keys[i] == colour) return true;
        return false;
    }

    // The pixel as read: `colour` (0x00BBGGRR), or what a transparent one reads as.
    constexpr std::uint32_t pixel(std::uint32_t colour, std::uint32_t alpha) const {
        if (keyCount != 0 && keyed(colour)) alpha = 0;
        if (matte && alpha >= alphaCut && alpha < 255) colour = blended(colour, alpha, *matte);
        if (as == TransparentAs::Stored || alpha >= alphaCut) return colour;
        switch (as) {
            case TransparentAs::White:
                return 0xFFFFFFu;
            case TransparentAs::Black:
                return 0;
            case TransparentAs::Clear:
                return static_cast<std::uint32_t>(ClearPixel);
            case TransparentAs::Stored:
                break;
        }
        return colour;
    }

    // `colour` at `alpha` over `under`, each channel rounded to the nearest.
    static constexpr std::uint32_t blended(std::uint32_t colour, std::uint32_t alpha,
                                           std::uint32_t under) {
        std::uint32_t out = 0;
        for (const unsigned shift : {0u, 8u, 16u}) {
            const std::uint32_t c = (colour >> shift) & 0xFF;
            const std::uint32_t u = (under >> shift) & 0xFF;
            out |= ((c * alpha + u * (255 - alpha) + 127) / 255) << shift;
        }
        return out;
    }
};

}  // namespace quintarel
