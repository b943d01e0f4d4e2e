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

void StreamingLineSink::writeThrough(std::string_view bytes) {
    // A small listing still goes out in one write. Big pieces go out as they
    // are, after what is held: copied, they would only fill fresh memory.
    constexpr std::size_t CopiedBelow = std::size_t{64} << 10;
    if (!buffer_.empty() && bytes.size() < CopiedBelow &&
        buffer_.size() + bytes.size() < bufferSize_) {
        buffer_.append(bytes);
        return;
    }
    if (!buffer_.empty()) flush();
    written_ = true;
    output_(bytes);
}

void StreamingLineSink::finish() {
    if (format_ == ListingFormat::Rtf) buffer_ += rtfFooter();
    flush();
}

}  // namespace quintarel
