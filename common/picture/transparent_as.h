#pragma once
// How a reader takes a pixel that its alpha makes transparent.

#include <cstdint>

#include "working_picture.h"

namespace quintarel {

// What a transparent pixel reads as. Stored: the colour under it, as if
// there were no alpha at all. Clear: ClearPixel, which sprite data lists as
// colour word 0 whatever colour was stored under it.
enum class TransparentAs { Stored, White, Black, Clear };

// Which pixels are transparent and what they read as: a pixel is
// transparent when its alpha (0-255) is below `alphaCut` (1-255; with 1
// only alpha 0 is).
struct AlphaRule {
    TransparentAs as = TransparentAs::Stored;
    std::uint8_t alphaCut = 1;

    // Implicit, so that a plain TransparentAs names the rule with the default cut.
    constexpr AlphaRule(TransparentAs transparentAs = TransparentAs::Stored,  // NOLINT
                        std::uint8_t cut = 1)
        : as(transparentAs), alphaCut(cut) {}

    // Whether alpha changes anything at all.
    constexpr bool readsAlpha() const { return as != TransparentAs::Stored; }

    // The pixel as read: `colour` (0x00BBGGRR), or what a transparent one reads as.
    constexpr std::uint32_t pixel(std::uint32_t colour, std::uint32_t alpha) const {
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
};

}  // namespace quintarel
