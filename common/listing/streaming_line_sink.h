#pragma once
// A listing's lines written out as they come, through a bounded buffer: as
// plain text (each line followed by "\n") or as an RTF document. Nothing
// reaches the output before the buffer fills or the listing is finished, so
// a listing that fails early leaves nothing behind, and a big one never
// needs its whole text in memory.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "line_sink.h"

namespace quintarel {

enum class ListingFormat { Text, Rtf };

class StreamingLineSink : public LineSink {
  public:
    // Takes each full buffer; may throw PlatformError, which the sink passes on.
    using Output = std::function<void(std::string_view)>;
    static constexpr std::size_t DefaultBufferSize = std::size_t{1} << 20;

    StreamingLineSink(ListingFormat format, Output output,
                      std::size_t bufferSize = DefaultBufferSize);

    // Drops the lines not written out yet. Lines already written out cannot
    // be taken back: then it throws std::logic_error.
    void clear() override;
    void replaceAll(std::string_view line) override;
    void addLine(std::string_view line) override {
        if (format_ == ListingFormat::Text) {
            buffer_.append(line);
            buffer_ += '\n';
        } else {
            appendParagraph(line);
        }
        if (buffer_.size() >= bufferSize_) flush();
    }

    // Writes out the rest, with the RTF footer. Call once, after the last line.
    void finish();

  private:
    void appendParagraph(std::string_view line);
    void flush();

    ListingFormat format_;
    Output output_;
    std::size_t bufferSize_;
    std::string buffer_;
    bool written_ = false;  // some bytes have gone to the output
};

}  // namespace quintarel
