#pragma once
// Where a listing goes when it is not a text box: its whole lines (size
// line, "Rem" lines) through a sink, its data lines laid out straight into
// bytes that follow them.

#include <cstddef>
#include <string_view>

#include "data_line_writer.h"
#include "line_sink.h"

namespace quintarel {

struct ListingTarget {
    LineSink& lines;
    // Takes the data lines' bytes; everything given to `lines` before has
    // gone out first.
    DataLineWriter::Output bytes;
    std::string_view lineEnd = "\n";
    // Two threads format a picture of at least this many pixels,
    std::size_t twoThreadsFrom = DefaultTwoThreadsFrom;
    // while this says a second core is free (asked only for such a
    // picture; none: always).
    bool (*coreFree)() = nullptr;
    // The threads a listing of `pixels` pixels is made on.
    unsigned threadsFor(std::size_t pixels) const {
        return pixels >= twoThreadsFrom && (coreFree == nullptr || coreFree()) ? 2 : 1;
    }

    static constexpr std::size_t DefaultTwoThreadsFrom = std::size_t{1} << 20;
};

}  // namespace quintarel
