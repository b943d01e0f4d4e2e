#include "listing_output.h"

#include <ostream>

namespace quintarel::cli {

namespace {

ListingFormat formatFor(const std::optional<std::string>& output) {
    return output && output->ends_with(".rtf") ? ListingFormat::Rtf : ListingFormat::Text;
}

}  // namespace

ListingOutput::ListingOutput(const std::optional<std::string>& output, std::ostream& out)
    : path_(output),
      out_(out),
      sink_(formatFor(output), [this](std::string_view bytes) { write(bytes); }) {}

ListingTarget ListingOutput::target() {
    const bool rtf = formatFor(path_) == ListingFormat::Rtf;
    // A data line holds nothing an RTF paragraph escapes.
    return {sink_, [this](std::string_view bytes) { sink_.writeThrough(bytes); },
            rtf ? "\\par\n" : "\n"};
}

void ListingOutput::write(std::string_view bytes) {
    if (!path_) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    if (!file_) file_.emplace(*path_);
    file_->write(bytes);
}

void ListingOutput::commit() {
    sink_.finish();
    if (file_) file_->commit();
}

}  // namespace quintarel::cli
