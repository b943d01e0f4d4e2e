#include "listing_output.h"

#include <filesystem>
#include <ostream>

#include "deferred_commit.h"
#include "native_path.h"
#include "output_name.h"
#include "platform_error.h"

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
    if (!file_) {
        // The folder is made when the file cannot be made without it, so that
        // a batch does not look for its folder at every file. A folder that
        // cannot be made fails as the file's creation.
        try {
            file_ = std::make_unique<ReplacingFile>(*path_);
        } catch (const PlatformError&) {
            if (!folder_) throw;
            std::error_code ignored;
            std::filesystem::create_directories(nativePath(*folder_), ignored);
            file_ = std::make_unique<ReplacingFile>(*path_);
        }
    }
    file_->write(bytes);
}

void ListingOutput::commit() {
    sink_.finish();
    // A listing the file already holds (a batch run again) is left as it is:
    // nothing to sync, and no old file's blocks to free.
    if (file_ && !file_->keepIfSame() && !deferCommit(file_)) file_->commit();
}

}  // namespace quintarel::cli
