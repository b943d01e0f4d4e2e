#pragma once
// The census of rows taken on several threads: blocks of rows are read (in
// order, one thread at a time, unless the rows are read by place), then
// reduced and counted in parallel, each block with its own list of the
// colours it met first; the lists are merged in block order, so that every
// colour takes the slot, and a 257th colour is found at the pixel, that one
// pass over the rows gives. A block that met no colour first has nothing to
// merge and does not wait for the blocks before it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "row_source.h"

namespace quintarel {

// As takeCensusOfRows, with `slots` already sized for every pixel (its
// pages faulted in here, by every thread at once), in
// blocks of `blockRows` rows (the first holds column 1, row 1), on
// `threads` threads (two at least).
CensusResult takeCensusInBlocks(RowSource& rows, const std::vector<Reduction>& reductions,
                                std::size_t blockRows, ColourTables& tables, std::uint8_t* slots,
                                unsigned threads = 2);

}  // namespace quintarel
