#pragma once
// Where a listing goes as it is made: standard output, a text file, or an
// RTF document when the name ends ".rtf". The lines pass through a bounded
// buffer; a file is opened at the first full buffer and replaces its target
// only at commit.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file_writer.h"
#include "listing_target.h"
#include "streaming_line_sink.h"

namespace quintarel::cli {

class ListingOutput {
  public:
    // `folder`, when given, is made (with its parents) just before the file is opened.
    ListingOutput(const std::optional<std::string>& output, std::ostream& out,
                  const std::optional<std::string>& folder = std::nullopt);

    LineSink& sink() { return sink_; }
    // The same output for a listing that lays its data lines out itself.
    ListingTarget target();
    // Writes the rest and puts a file in place (or, in a batch's
    // DeferredCommit, leaves it to the batch). Throws PlatformError when the
    // file cannot be written.
    void commit();
    // Without commit a file is removed, and standard output gets nothing more.

  private:
    void write(std::string_view bytes);

    std::optional<std::string> path_;
    std::optional<std::string> folder_;
    std::ostream& out_;
    std::unique_ptr<ReplacingFile> file_;
    StreamingLineSink sink_;
};

}  // namespace quintarel::cli
