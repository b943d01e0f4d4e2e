#pragma once
// Where a listing goes when it is not a text box: its whole lines (size
// line, "Rem" lines) through a sink, its data lines laid out straight into
// bytes that follow them.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "allowed_cores.h"
#include "data_line_writer.h"
#include "line_sink.h"

namespace quintarel {

struct ListingTarget {
    LineSink& lines;
    // Takes the data lines' bytes; everything given to `lines` before has
    // gone out first.
    DataLineWriter::Output bytes;
    std::string_view lineEnd = "\n";
    // A picture of at least this many pixels is made on more than one thread,
    std::size_t twoThreadsFrom = DefaultTwoThreadsFrom;
    // on as many as this says cores are free, the run's own among them
    // (asked only for such a picture; none: as many as the work takes), and
    // never on more than the cores the process may use.
    unsigned (*coresFree)() = nullptr;
    // The threads a listing of `pixels` pixels is made on, `most` at most.
    unsigned threadsFor(std::size_t pixels, unsigned most = 2) const {
        if (pixels < twoThreadsFrom || most < 2) return 1;
        const unsigned allowed = std::min(most, allowedCores());
        return coresFree == nullptr || allowed < 2 ? allowed : std::clamp(coresFree(), 1u, allowed);
    }

    static constexpr std::size_t DefaultTwoThreadsFrom = std::size_t{1} << 20;
};

}  // namespace quintarel
