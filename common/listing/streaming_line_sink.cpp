#include "streaming_line_sink.h"

#include <stdexcept>
#include <utility>

#include "rtf_writer.h"

namespace quintarel {

StreamingLineSink::StreamingLineSink(ListingFormat format, Output output, std::size_t bufferSize)
    : format_(format), output_(std::move(output)), bufferSize_(bufferSize) {
    if (format_ == ListingFormat::Rtf) buffer_ = rtfHeader();
}

void StreamingLineSink::clear() {
    if (written_) throw std::logic_error("lines already written out cannot be cleared");
    buffer_.clear();
    if (format_ == ListingFormat::Rtf) buffer_ = rtfHeader();
}

void StreamingLineSink::replaceAll(std::string_view line) {
    clear();
    addLine(line);
}

void StreamingLineSink::appendParagraph(std::string_view line) {
    appendRtfParagraph(buffer_, line);
}

void StreamingLineSink::flush() {
    written_ = true;
    output_(buffer_);
    buffer_.clear();
}

void StreamingLineSink::finish() {
    if (format_ == ListingFormat::Rtf) buffer_ += rtfFooter();
    flush();
}

}  // namespace quintarel
