/*
 * Windows implementation of ReplacingFile. The constructor either opens an existing device by its
 * own name or records the replaced file's attributes and size and creates a fresh temporary beside
 * the target, registering it to be removed on an interrupt. write sends the bytes to the temporary
 * and keeps a copy while they may still equal the replaced file. Exactly one of commit,
 * commitSynced, keepIfSame or abort then ends the file; the destructor calls abort. fd_,
 * temporary_ and remembered_ are shared by these, and abort resets all three.
 */
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "file_writer.h"
#include "messages.h"
#include "native_path.h"
#include "platform_error.h"
#include "temporary_files.h"
#include "wide_path_windows.h"

// Windows: the temporary is a hidden ".quintarel-XXXXXXXX" beside the target,
// marked to be deleted when its handle closes, so that a crash leaves nothing;
// the mark is taken off at commit, the handle closed, and MoveFileExW (with
// write-through) puts it over the target. Nothing is held open across that
// move: Windows refuses to replace a file that is open without delete sharing.
// The handle is kept as a C runtime descriptor, the member the class has; the
// mode kept is the replaced file's attributes.

namespace quintarel {

namespace {

[[noreturn]] void cannotCreate(const std::string& path, int error) {
    throw withSystemReason(messages::CannotCreate, path, error);
}

[[noreturn]] void writeFailed(int error) {
    throw withSystemReason(messages::StreamWriteError, {}, error);
}

// GetLastError must be read straight after the failing call, before any other call can overwrite
// it.
int lastErrno() { return errnoOfWindowsError(::GetLastError()); }

// The descriptor still owns this handle, so it is closed with _close and never with CloseHandle.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Always eight base-36 characters after the prefix; the counter makes names differ even within one
// clock tick, and the process id keeps two processes apart.
std::string temporaryName() {
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t pid = ::GetCurrentProcessId();
    std::uint64_t x =
        counter.fetch_add(1) ^ (pid << 40) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    constexpr std::string_view Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".quintarel-";
    for (int i = 0; i < 8; ++i, x /= Digits.size()) name += Digits[x % Digits.size()];
    return name;
}

// Needs a handle opened with DELETE access, as the constructor's CreateFileW asks for.
bool markDeleted(HANDLE handle, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

// The attributes a replacing file takes over from the one it replaces.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, TemporaryKind kind) : path_(path) {
    (void)kind;  // every temporary is named here
    if (path.empty()) cannotCreate(path, 0);
    const std::wstring wide = widePath(path);
    // A device (NUL, CON, a pipe) is written straight to.
    const HANDLE probe =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        const DWORD type = ::GetFileType(probe);
        ::CloseHandle(probe);
        if (type != FILE_TYPE_DISK) {
            const HANDLE device =
                ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
            if (device == INVALID_HANDLE_VALUE) cannotCreate(path, lastErrno());
            // target_ stays empty, which is how put and the rest of the class tell a device.
            fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(device), 0);
            return;
        }
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) cannotCreate(path, EISDIR);
    target_ = nativePath(path);
    // canonical needs the whole chain of links to resolve; any failure, whether a loop or a
    // dangling link, is reported as ELOOP.
    if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        std::error_code ec;
        auto resolved = std::filesystem::canonical(target_, ec);
        if (ec) cannotCreate(path, ELOOP);
        target_ = resolved;
    }
    replacing_ = exists;
    // Only the bits in KeptAttributes are kept; zero means nothing is set back after the move.
    mode_ = exists ? (attributes & KeptAttributes) : 0;
    if (exists) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data))
            replacedSize_ =
                (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    int error = 0;
    // A name that is already taken is tried again, up to 100 times; any other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder / nativePath(temporaryName());
        // Remembered before it exists, so there is no moment when the file is on disk but unknown
        // to the interrupt cleanup.
        remembered_ = rememberTemporary(utf8Name(temporary_).c_str());
        const HANDLE handle =
            ::CreateFileW(widePath(utf8Name(temporary_)).c_str(), GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? lastErrno() : 0;
        if (handle != INVALID_HANDLE_VALUE) {
            // Gone with the handle if the process dies before commit.
            unnamed_ = markDeleted(handle, true);
            fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
        }
        madeTemporary();
        if (fd_ >= 0) return;
        forgetTemporary(remembered_);
        remembered_ = -1;
        if (error != EEXIST) break;
    }
    temporary_.clear();
    cannotCreate(path, error);
}

ReplacingFile::~ReplacingFile() { abort(); }

void ReplacingFile::write(std::string_view bytes) {
    if (fd_ < 0) writeFailed(0);
    written_ += bytes.size();
    // Example: replacing 100 bytes with writes of 60 and 60, only the first is copied (the second
    // brings written_ to 120); small_ holds 60 against written_ 120, so keepIfSame returns false.
    if (replacing_ && written_ <= replacedSize_ && written_ <= SameBytesUpTo) small_.append(bytes);
    const HANDLE handle = handleOf(fd_);
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so 3 GiB goes out as three calls of 1 GiB, and a short
        // write is resumed from where it stopped.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(handle, bytes.data(), ask, &n, nullptr)) {
            const int error = lastErrno();
            abort();
            writeFailed(error);
        }
        bytes.remove_prefix(n);
    }
}

void ReplacingFile::commit() { put(true); }

bool ReplacingFile::keepIfSame() {
    if (!replacing_ || fd_ < 0 || written_ != replacedSize_ || small_.size() != written_)
        return false;
    const HANDLE file = ::CreateFileW(
        widePath(utf8Name(target_)).c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // For 10 expected bytes, 11 are asked for; the file is the same only if exactly 10 come back,
    // so a file that has grown fails.
    std::string there(small_.size() + 1, '\0');
    DWORD got = 0;
    std::size_t total = 0;
    while (total < there.size() &&
           ::ReadFile(file, there.data() + total, static_cast<DWORD>(there.size() - total), &got,
                      nullptr) &&
           got > 0)
        total += got;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // Only the last-write time is set; creation and access times are passed as null and left as
    // they are.
    const bool same = total == small_.size() && there.compare(0, total, small_) == 0 &&
                      ::SetFileTime(file, nullptr, nullptr, &now) != 0;
    ::CloseHandle(file);
    // Deletes the temporary; the target keeps its bytes.
    if (same) abort();
    return same;
}

void ReplacingFile::commitSynced() { put(false); }

// syncFirst is false from commitSynced, whose caller has already made the data durable.
void ReplacingFile::put(bool syncFirst) {
    if (fd_ < 0) writeFailed(0);
    const HANDLE handle = handleOf(fd_);
    if (target_.empty()) {  // a device
        const int fd = fd_;
        fd_ = -1;
        if (::_close(fd) != 0) writeFailed(errno);
        return;
    }
    // Flushing before the move keeps a file that was there whole across a
    // crash; a new file has nothing to keep.
    const bool synced = !replacing_ || !syncFirst || ::FlushFileBuffers(handle) != 0;
    const int syncError = synced ? 0 : lastErrno();
    // The delete mark must come off before the close, or closing the handle would remove the
    // finished file.
    const bool kept = !unnamed_ || markDeleted(handle, false);
    const int keepError = kept ? 0 : lastErrno();
    const bool closed = ::_close(fd_) == 0;
    fd_ = -1;
    if (!synced || !kept || !closed) {
        abort();
        if (!kept) cannotCreate(path_, keepError);
        // A failed unmark is reported as a failure to create; a failed close, which has no error
        // of its own here, as EIO.
        writeFailed(synced ? EIO : syncError);
    }
    const std::wstring to = widePath(utf8Name(target_));
    // With MOVEFILE_WRITE_THROUGH the call returns only after the move is on disk.
    const bool moved = ::MoveFileExW(widePath(utf8Name(temporary_)).c_str(), to.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved) {
        const int error = lastErrno();
        abort();
        cannotCreate(path_, error);
    }
    // The new file was created with plain attributes, so the kept ones are set after the move; a
    // failure here is ignored.
    if (replacing_ && mode_ != 0) ::SetFileAttributesW(to.c_str(), mode_);
    // Forgotten only after the move, so an interrupt before it still removes the temporary.
    forgetTemporary(remembered_);
    remembered_ = -1;
    temporary_.clear();
}

void ReplacingFile::abort() noexcept {
    // Closing a marked temporary already deletes it, and DeleteFileW then finds nothing; a second
    // call finds nothing to close or delete.
    if (fd_ >= 0) ::_close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::DeleteFileW(widePath(utf8Name(temporary_)).c_str());
    forgetTemporary(remembered_);
    remembered_ = -1;
    temporary_.clear();
}

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    // If write or commit throws, the destructor's abort removes the temporary.
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace quintarel
