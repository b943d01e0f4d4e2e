#pragma once
// The colour census of a picture read once from its rows, reduced as they
// come, with each pixel's slot kept (one byte each, the slot less one) so
// that the listing needs no second look at the colours.

#include <cstdint>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "large_buffer.h"
#include "row_source.h"

namespace quintarel {

// Pixel i's slot less one, in scan order.
using SlotBytes = std::vector<std::uint8_t, LargeAllocator<std::uint8_t>>;

// The tables and result takeCensus gives for the picture the rows make
// after `reductions` (in order); on success `slots` holds every pixel's
// slot. Throws PlatformError as the rows do. With `threads` above 1, a
// picture of more than one block of rows is counted on two threads.
CensusResult takeCensusOfRows(RowSource& rows, const std::vector<Reduction>& reductions,
                              ColourTables& tables, SlotBytes& slots, unsigned threads = 1);

}  // namespace quintarel
