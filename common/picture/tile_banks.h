#pragma once
// Sub-palettes for a tile set: at most N banks of C colours, every tile drawn
// with one of them. The banks are packed from the tiles' colour sets, the
// largest set first (equal sizes by their colours), each into the bank it
// shares most colours with that still has room, else into a new bank; so the
// same sets give the same banks whatever order the tiles come in. When any
// tile has a transparent pixel, slot 0 of every bank is the transparent slot.

#include <cstdint>
#include <vector>

#include "working_picture.h"

namespace quintarel {

struct BankShape {
    std::int32_t banks = 0;    // N: at most this many banks
    std::int32_t colours = 0;  // C: slots in each, the transparent one included
};

enum class BankFault {
    None,
    TooColourful,  // a tile has more colours than a bank holds
    TooManyBanks,  // the tiles need more than N banks
};

struct TileBanks {
    BankFault fault = BankFault::None;
    // On a fault, the first tile (in the order given) with the colour set that does not fit.
    std::size_t tile = 0;
    std::vector<std::vector<PixelColour>> banks;  // each bank's colours, slot by slot
    std::vector<std::int32_t> bankOf;             // by tile
};

// Packs the banks for tiles of these colours (each tile's distinct colours,
// in any order).
TileBanks packBanks(const std::vector<std::vector<PixelColour>>& tileColours, BankShape shape);

// A picture's distinct colours (the transparent pixel among them), in increasing order.
std::vector<PixelColour> distinctColours(const WorkingPicture& picture);

}  // namespace quintarel
