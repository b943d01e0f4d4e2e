/*
 * Allocates the writer's buffer and passes its contents on to the output.
 */
#include "data_line_writer.h"

#include <utility>

namespace quintarel {

DataLineWriter::DataLineWriter(Output output, std::string_view lineEnd, bool hexadecimal)
    : output_(std::move(output)),
      lineEnd_(lineEnd),
      hexadecimal_(hexadecimal),
      buffer_(new char[BufferSize + 2 * MaxReserve]) {}

void DataLineWriter::flush() {
    if (used_ == 0) return;
    const std::size_t used = used_;
    // The count is cleared before the call, so an output that throws leaves the buffer empty.
    used_ = 0;
    output_({buffer_.get(), used});
}

}  // namespace quintarel
