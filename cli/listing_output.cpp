#include "listing_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <thread>

#include "deferred_commit.h"
#include "output_name.h"
#include "platform_error.h"

namespace quintarel::cli {

namespace {

ListingFormat formatFor(const std::optional<std::string>& output) {
    return output && namesRtf(*output) ? ListingFormat::Rtf : ListingFormat::Text;
}

// Asked once a run: every listing of a batch of sprites would ask again.
std::size_t twoThreadsFrom() {
    static const std::size_t from = [] {
        std::string loads(64, '\0');
        const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd < 0 ? -1 : ::read(fd, loads.data(), loads.size());
        if (fd >= 0) ::close(fd);
        loads.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return twoThreadsFromLoad(loads, std::thread::hardware_concurrency());
    }();
    return from;
}

}  // namespace

std::size_t twoThreadsFromLoad(std::string_view loads, unsigned cores) {
    constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();
    if (cores < 2) return Never;
    // The fourth field, "RUNNING/ALL": the tasks on a core or waiting for one
    // now, this one among them.
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loads.find(' ', at);
        if (at == std::string_view::npos) return Never;
        ++at;
    }
    unsigned running = 0;
    if (std::from_chars(loads.data() + at, loads.data() + loads.size(), running).ec !=
            std::errc() ||
        running < 1)
        return Never;
    // One other task is allowed for: a kernel thread or a process starting
    // is nearly always counted for a moment, and a rule that wants none
    // takes one thread in a run of every few on an idle machine.
    return running <= cores ? ListingTarget::DefaultTwoThreadsFrom : Never;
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
            rtf ? "\\par\n" : "\n", twoThreadsFrom()};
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
            std::filesystem::create_directories(*folder_, ignored);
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
