#pragma once
// What the command line says when a sheet's tiles do not fit --banks: where
// the cell is, how many colours it has, what the banks hold, and its colours.

#include <cstdint>
#include <string>
#include <vector>

#include "messages.h"
#include "tile_banks.h"

namespace quintarel::cli {

// A cell's place in its sheet: in cells, and its top left pixel.
struct CellPlace {
    std::int64_t column = 0;
    std::int64_t row = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// How many of the cell's colours are named one by one.
inline constexpr std::size_t ListedBankColours = 32;

// `clearSlot`: slot 0 of every bank is the transparent one.
std::string bankFaultText(BankFault fault, BankShape shape, bool clearSlot, const CellPlace& place,
                          const std::vector<PixelColour>& colours, messages::Language language);

}  // namespace quintarel::cli
