#include <io.h>
#include <windows.h>

#include "file_source.h"
#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"
#include "wide_path_windows.h"

namespace quintarel {

// The handle is kept as a C runtime descriptor, the member the class has.
FileSource::FileSource(const std::string& fileName) {
    const auto cannotOpen = [&] { return PlatformError(messages::CannotOpen, fileName); };
    const HANDLE handle =
        ::CreateFileW(widePath(fileName).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw cannotOpen();
    // Folders cannot be opened so; devices and pipes are not picture files.
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size)) {
        ::CloseHandle(handle);
        throw cannotOpen();
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd_ < 0) {
        ::CloseHandle(handle);
        throw cannotOpen();
    }
}

FileSource::~FileSource() { ::_close(fd_); }

std::span<const std::uint8_t> FileSource::read(std::uint64_t offset, std::size_t length,
                                               std::vector<std::uint8_t>& scratch) {
    if (offset >= size_) return {};
    if (length > size_ - offset) length = static_cast<std::size_t>(size_ - offset);
    if (scratch.size() < length) resizePopulated(scratch, length);
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    std::size_t got = 0;
    while (got < length) {
        // A read at an offset, as pread: each thread's reads stand alone.
        OVERLAPPED at{};
        const std::uint64_t from = offset + got;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const std::size_t ask = std::min<std::size_t>(length - got, 1u << 30);
        DWORD n = 0;
        if (!::ReadFile(handle, scratch.data() + got, static_cast<DWORD>(ask), &n, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            throw PlatformError(messages::StreamReadError);
        }
        if (n == 0) break;  // the file has shrunk
        got += n;
    }
    return {scratch.data(), got};
}

}  // namespace quintarel
