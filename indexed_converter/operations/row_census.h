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

// The most threads a census takes: its reading is bound by the memory's
// speed beyond that (measured at 4096 x 4096: 2, 3 and 4 threads).
constexpr unsigned MostCensusThreads = 4;

// Pixel i's slot less one, in scan order.
using SlotBytes = std::vector<std::uint8_t, LargeAllocator<std::uint8_t>>;

// The tables and result takeCensus gives for the picture the rows make
// after `reductions` (in order); on success `slots` holds every pixel's
// slot. Throws PlatformError as the rows do. With `threads` above 1, a
// picture of more than one block of rows is counted on that many threads.
CensusResult takeCensusOfRows(RowSource& rows, const std::vector<Reduction>& reductions,
                              ColourTables& tables, SlotBytes& slots, unsigned threads = 1);

}  // namespace quintarel
