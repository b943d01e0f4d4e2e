/*
 * Replaces a file by writing the bytes to a hidden temporary file beside it, giving that file the
 * old file's permission bits, flushing it to disk and renaming it over the target. For a symbolic
 * link, the target is the link's resolved file, so the link survives. Any failure removes the
 * temporary file and throws PlatformError.
 */
#include "file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "messages.h"
#include "platform_error.h"

namespace quintarel {

namespace {

[[noreturn]] void cannotCreate(const std::string& path) {
    throw PlatformError(messages::CannotCreate, path);
}

// The file that is really replaced: a link's target, so that the link stays.
std::filesystem::path realTarget(const std::string& path) {
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(target, ec)) {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    return target;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A write interrupted by a signal is retried; a partial write loops on the rest.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

mode_t modeFor(const std::filesystem::path& target) {
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is set back at once; with a mask of 022, a
    // new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = realTarget(path);
    std::error_code ec;
    // Checked after the link is resolved, so a link to a folder is refused too.
    if (path.empty() || std::filesystem::is_directory(target, ec)) cannotCreate(path);

    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string hidden = ".";  // built in steps: g++ 12 warns falsely on "." + string
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    // mkstemp replaces the six X's in place, which is why the name is a writable string;
    // "dir/out.txt" gives a temporary such as "dir/.out.txt.XXXXXX" with the X's filled in.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) cannotCreate(path);

    const bool written =
        writeAll(fd, bytes) && ::fchmod(fd, modeFor(target)) == 0 && ::fsync(fd) == 0;
    // The result of close is checked too, since a failed close can report a lost write; the
    // temporary file is removed before throwing, so no partial file remains.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        throw PlatformError(messages::StreamWriteError);
    }
    // rename within one folder replaces the target in one step, so a reader sees either the old
    // file or the new one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        cannotCreate(path);
    }
}

}  // namespace quintarel
