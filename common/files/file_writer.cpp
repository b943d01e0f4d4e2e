#include "file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "messages.h"
#include "platform_error.h"

namespace quintarel {

namespace {

[[noreturn]] void cannotCreate(const std::string& path) {
    throw PlatformError(messages::CannotCreate, path);
}

[[noreturn]] void writeFailed() { throw PlatformError(messages::StreamWriteError); }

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

// A name of fixed length, so that it fits wherever the target's name does.
std::string temporaryName() {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x =
        counter.fetch_add(1) ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // splitmix64: neighbouring inputs give unrelated names.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    constexpr std::string_view Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".quintarel-";
    for (int i = 0; i < 8; ++i, x /= Digits.size()) name += Digits[x % Digits.size()];
    return name;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {
    if (path.empty()) cannotCreate(path);
    struct stat existing;  // through any links
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) cannotCreate(path);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a FIFO: renaming over it would put a regular file in its
        // place. Opened by the name given, so that links such as /dev/stdout work.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) cannotCreate(path);
        return;
    }
    target_ = realTarget(path);

    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    // Created like any new file (the umask applies); an existing target's mode is kept at commit.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = folder / temporaryName();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        cannotCreate(path);
    }
}

ReplacingFile::~ReplacingFile() { abort(); }

void ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) writeFailed();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            abort();
            writeFailed();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ReplacingFile::commit() {
    if (fd_ < 0) writeFailed();
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) writeFailed();
        return;
    }
    // Syncing before the rename is what keeps a file that was there whole
    // across a crash. A new file has nothing to keep, and a batch of
    // thousands of small files would spend most of its time waiting here.
    struct stat existing;
    const bool replacing = ::stat(target_.c_str(), &existing) == 0;
    const bool synced =
        !replacing || (::fchmod(fd_, existing.st_mode & 07777) == 0 && ::fsync(fd_) == 0);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        abort();
        writeFailed();
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        abort();
        cannotCreate(path_);
    }
    temporary_.clear();
}

void ReplacingFile::abort() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace quintarel
