#include "listing_output.h"

#include <filesystem>
#include <ostream>

#include "output_name.h"

namespace quintarel::cli {

namespace {

ListingFormat formatFor(const std::optional<std::string>& output) {
    return output && namesRtf(*output) ? ListingFormat::Rtf : ListingFormat::Text;
}

}  // namespace

ListingOutput::ListingOutput(const std::optional<std::string>& output, std::ostream& out,
                             const std::optional<std::string>& folder)
    : path_(output),
      folder_(folder),
      out_(out),
      sink_(formatFor(output), [this](std::string_view bytes) { write(bytes); }) {}

void ListingOutput::write(std::string_view bytes) {
    if (!path_) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    if (!file_) {
        std::error_code ignored;  // a folder that cannot be made fails as the file's creation
        if (folder_) std::filesystem::create_directories(*folder_, ignored);
        file_.emplace(*path_);
    }
    file_->write(bytes);
}

void ListingOutput::commit() {
    sink_.finish();
    if (file_) file_->commit();
}

}  // namespace quintarel::cli
