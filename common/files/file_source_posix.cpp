#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_source.h"
#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

FileSource::FileSource(const std::string& fileName) {
    const auto cannotOpen = [&] { return PlatformError(messages::CannotOpen, fileName); };
    // Non-blocking, so that opening a pipe or device by mistake cannot hang;
    // those are refused just below.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw cannotOpen();
    struct stat status {};
    // Directories, devices and pipes are not picture files.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw cannotOpen();
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
#if defined(POSIX_FADV_SEQUENTIAL)
    // A wider read-ahead pays only past the first window.
    if (size_ > (std::uint64_t{1} << 20)) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

FileSource::~FileSource() { ::close(fd_); }

std::span<const std::uint8_t> FileSource::read(std::uint64_t offset, std::size_t length,
                                               std::vector<std::uint8_t>& scratch) {
    if (offset >= size_) return {};
    if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
    if (scratch.size() < length) resizePopulated(scratch, length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n =
            ::pread(fd_, scratch.data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw PlatformError(messages::StreamReadError);
        if (n == 0) break;  // the file has shrunk
        got += static_cast<std::size_t>(n);
    }
    return {scratch.data(), got};
}

}  // namespace quintarel
