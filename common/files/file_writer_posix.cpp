#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "file_writer.h"
#include "messages.h"
#include "platform_error.h"
#include "temporary_files.h"

namespace quintarel {

namespace {

// `error` is the errno value of the call that failed, for quintarel's reason.
[[noreturn]] void cannotCreate(const std::string& path, int error) {
    throw withSystemReason(messages::CannotCreate, path, error);
}

[[noreturn]] void writeFailed(int error) {
    throw withSystemReason(messages::StreamWriteError, {}, error);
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

// A name of fixed length, so that it fits wherever the target's name does.
std::string temporaryName() {
    static std::atomic<std::uint64_t> counter{0};
    static const auto pid = static_cast<std::uint64_t>(::getpid());  // the programs never fork
    std::uint64_t x =
        counter.fetch_add(1) ^ (pid << 40) ^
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

// A fresh name beside the target for the temporary, made by `create`
// (which returns false with errno set, as it is left on failure);
// remembered for an interrupt.
template <typename Create>
bool nameTemporary(const std::filesystem::path& folder, std::filesystem::path& temporary,
                   int& remembered, Create create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / temporaryName();
        remembered = rememberTemporary(temporary.c_str());
        const bool made = create(temporary);
        const int error = errno;
        madeTemporary();
        if (made) return true;
        forgetTemporary(remembered);
        remembered = -1;
        errno = error;
        if (error != EEXIST) break;
    }
    const int error = errno;
    temporary.clear();
    errno = error;
    return false;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, TemporaryKind kind) : path_(path) {
    if (path.empty()) cannotCreate(path, 0);
    // One look at the name; a second, through the link, only for a link.
    struct stat existing {};
    bool exists = ::lstat(path.c_str(), &existing) == 0;
    const bool link = exists && S_ISLNK(existing.st_mode);
    if (link) exists = ::stat(path.c_str(), &existing) == 0;
    // A loop of links leads to no file to write through to.
    if (link && !exists && errno == ELOOP) cannotCreate(path, ELOOP);
    if (exists && S_ISDIR(existing.st_mode)) cannotCreate(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a FIFO: renaming over it would put a regular file in its
        // place. Opened by the name given, so that links such as /dev/stdout work.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) cannotCreate(path, errno);
        return;
    }
    target_ = link ? realTarget(path) : std::filesystem::path(path);
    replacing_ = exists;
    replacedSize_ = exists ? static_cast<unsigned long long>(existing.st_size) : 0;
    mode_ = existing.st_mode & 07777;
    device_ = existing.st_dev;

    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    // Created like any new file (the umask applies); an existing target's mode is kept at commit.
#if defined(O_TMPFILE)
    // Named through /proc at commit; without it the named fallback is taken.
    // Looked at once: a batch opens thousands of files.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (kind == TemporaryKind::Unnamed && canName) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        unnamed_ = fd_ >= 0;
        if (unnamed_) return;
    }
#endif
    (void)kind;
    if (!nameTemporary(folder, temporary_, remembered_, [&](const std::filesystem::path& name) {
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd_ >= 0;
        }))
        cannotCreate(path, errno);
}

ReplacingFile::~ReplacingFile() { abort(); }

void ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) writeFailed(0);
    written_ += bytes.size();
    if (replacing_ && written_ <= replacedSize_ && written_ <= SameBytesUpTo) small_.append(bytes);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            abort();
            writeFailed(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ReplacingFile::commit() { put(true); }

bool ReplacingFile::keepIfSame() {
    if (!replacing_ || fd_ < 0 || written_ != replacedSize_ || small_.size() != written_)
        return false;
    const int fd = ::open(target_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // One byte more than expected, to see that it has not grown meanwhile.
    std::string there(small_.size() + 1, '\0');
    std::size_t got = 0;
    while (got < there.size()) {
        const ssize_t n = ::read(fd, there.data() + got, there.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Set through the descriptor just compared, so that it is that file's time.
    const bool same =
        got == small_.size() && there.compare(0, got, small_) == 0 && ::futimens(fd, nullptr) == 0;
    ::close(fd);
    if (same) abort();
    return same;
}

void ReplacingFile::commitSynced() { put(false); }

void ReplacingFile::put(bool syncFirst) {
    if (fd_ < 0) writeFailed(0);
    if (target_.empty()) {  // a device or a FIFO
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) writeFailed(errno);
        return;
    }
    // Syncing before the rename is what keeps a file that was there whole
    // across a crash. A new file has nothing to keep, and a batch of
    // thousands of small files would spend most of its time waiting here.
    // Whether a file is there was looked at when this one was opened.
    const bool synced =
        !replacing_ || (::fchmod(fd_, mode_) == 0 && (!syncFirst || ::fsync(fd_) == 0));
    const int syncError = synced ? 0 : errno;
    if (unnamed_) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // Where nothing was there, the file is linked in under its own name
        // at once: the link fails rather than replace a file made meanwhile,
        // which then goes the way of any file that replaces another.
        if (!replacing_ &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool closed = ::close(fd_) == 0;
            const int error = errno;
            fd_ = -1;
            if (!closed) {  // a file system that reports a failed write only now
                ::unlink(target_.c_str());
                writeFailed(error);
            }
            return;
        }
        const std::filesystem::path folder =
            target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
        if (!nameTemporary(folder, temporary_, remembered_, [&](const std::filesystem::path& name) {
                return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                                AT_SYMLINK_FOLLOW) == 0;
            })) {
            const int error = errno;
            abort();
            cannotCreate(path_, error);
        }
    }
    const bool closed = ::close(fd_) == 0;
    const int closeError = closed ? 0 : errno;
    fd_ = -1;
    if (!synced || !closed) {
        abort();
        writeFailed(synced ? closeError : syncError);
    }
    // The file replaced is held open across the rename, so that its blocks
    // are freed when it is closed here and not inside the rename, while the
    // folder is locked: on a disk that discards freed blocks at once, every
    // other writer into the folder would wait for that.
    const int replaced = replacing_ ? ::open(target_.c_str(), O_PATH | O_CLOEXEC) : -1;
    const bool renamed = ::rename(temporary_.c_str(), target_.c_str()) == 0;
    const int renameError = renamed ? 0 : errno;
    if (replaced >= 0) ::close(replaced);
    if (!renamed) {
        abort();
        cannotCreate(path_, renameError);
    }
    forgetTemporary(remembered_);
    remembered_ = -1;
    temporary_.clear();
}

void ReplacingFile::abort() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    forgetTemporary(remembered_);
    remembered_ = -1;
    temporary_.clear();
}

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace quintarel
