#pragma once
// The colour word with a listing's options fixed for a whole loop, as
// makeColourWord makes it, without a branch: a loop of them is turned into
// vector instructions.

#include <cstdint>

#include "colour_word.h"
#include "working_picture.h"

namespace quintarel {

template <bool Sprite, bool White, bool Black>
struct WordOf {
    std::uint32_t operator()(std::uint32_t c) const {
        std::uint32_t w = ((c >> 3) & 0x1Fu) | ((c >> 6) & 0x3E0u) | ((c >> 9) & 0x7C00u);
        if (Sprite) w |= ColourWordSpriteFlag;
        if (White) w = w == 0xFFFFu ? 0 : w;
        if (Black) w = w == ColourWordSpriteFlag ? 0 : w;
        return c == static_cast<std::uint32_t>(ClearPixel) ? 0 : w;
    }
};

// visit(WordOf<...>{}) for the options `o`, and what it returns.
template <typename Visit>
decltype(auto) withWordOf(const ListingOptions& o, Visit&& visit) {
    const int key =
        (o.sprite ? 4 : 0) | (o.whiteTransparent ? 2 : 0) | (o.blackTransparent ? 1 : 0);
    switch (key) {
        case 0:
            return visit(WordOf<false, false, false>{});
        case 1:
            return visit(WordOf<false, false, true>{});
        case 2:
            return visit(WordOf<false, true, false>{});
        case 3:
            return visit(WordOf<false, true, true>{});
        case 4:
            return visit(WordOf<true, false, false>{});
        case 5:
            return visit(WordOf<true, false, true>{});
        case 6:
            return visit(WordOf<true, true, false>{});
        default:
            return visit(WordOf<true, true, true>{});
    }
}

}  // namespace quintarel
