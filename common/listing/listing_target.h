#pragma once
// Where a listing goes when it is not a text box: its whole lines (size
// line, "Rem" lines) through a sink, its data lines laid out straight into
// bytes that follow them.

#include <cstddef>
#include <string_view>

#include "data_line_writer.h"
#include "job_threads.h"
#include "line_sink.h"

namespace quintarel {

struct ListingTarget {
    LineSink& lines;
    // Takes the data lines' bytes; everything given to `lines` before has
    // gone out first.
    DataLineWriter::Output bytes;
    std::string_view lineEnd = "\n";
    // A picture of at least this many pixels is made on more than one thread.
    std::size_t twoThreadsFrom = DefaultTwoThreadsFrom;
    // The threads a listing of `pixels` pixels is made on: `most` at most,
    // by the one rule of jobThreads.
    unsigned threadsFor(std::size_t pixels, unsigned most = 2) const {
        return pixels < twoThreadsFrom ? 1 : jobThreads(pixels, most);
    }

    static constexpr std::size_t DefaultTwoThreadsFrom = std::size_t{1} << 20;
};

}  // namespace quintarel
