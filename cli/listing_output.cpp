#include "listing_output.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <thread>

#include "allowed_cores.h"
#include "cores_free_now.h"
#include "deferred_commit.h"
#include "native_path.h"
#include "output_name.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

ListingFormat formatFor(const std::optional<std::string>& output) {
    return output && namesRtf(*output) ? ListingFormat::Rtf : ListingFormat::Text;
}

// Asked once a run, and only for a picture big enough for more than one
// thread: the idle cores of the machine, but no more than the process may use.
unsigned coresFree() {
    static const unsigned free = [] {
        const unsigned allowed = allowedCores();
        if (allowed < 2) return 1u;
        const unsigned cores = std::thread::hardware_concurrency();
        std::optional<unsigned> count = coresFreeNow(cores);
        if (!count) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            count = coresFreeNow(cores);
        }
        return std::min(allowed, count.value_or(1));
    }();
    return free;
}

}  // namespace

std::optional<unsigned> coresFreeFrom(std::string_view loads, unsigned cores) {
    if (cores < 2) return 1;
    // The fourth field, "RUNNING/ALL": the tasks on a core or waiting for one
    // now, this one among them.
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loads.find(' ', at);
        if (at == std::string_view::npos) return 1;
        ++at;
    }
    unsigned running = 0;
    if (std::from_chars(loads.data() + at, loads.data() + loads.size(), running).ec !=
            std::errc() ||
        running < 1)
        return 1;
    if (running < cores) return cores - running + 1;
    if (running == cores) return std::nullopt;
    return 1;
}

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
            rtf ? "\\par\n" : "\n", ListingTarget::DefaultTwoThreadsFrom, &coresFree};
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
