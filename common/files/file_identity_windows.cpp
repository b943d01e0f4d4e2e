/*
 * Gives the same answers on Windows from an open handle: the volume serial number and the 64-bit
 * file index make the identity, and the link count gives the number of names. Each lookup opens a
 * handle with openToLook, and facts closes it.
 */
#include <windows.h>

#include "file_identity.h"
#include "wide_path_windows.h"

namespace quintarel {

namespace {

// Opened for no access at all, so that a file another program holds open is
// still looked at; FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
HANDLE openToLook(const std::string& path, bool followLink) {
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return ::CreateFileW(widePath(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

// Closes the handle whether or not the query succeeds, so callers never close it themselves.
bool facts(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    const bool got = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    return got;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const HANDLE handle = openToLook(path, true);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !facts(handle, info)) return std::nullopt;
    return identityOf(info);
}

bool sameFile(const std::string& a, const std::string& b) {
    const auto first = fileIdentity(a);
    return first && first == fileIdentity(b);
}

NameLook lookAtName(const std::string& path) {
    NameLook look;
    if (path.empty()) return look;
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return look;
    look.there = true;
    // Any reparse point counts as a link here, not only a symbolic link.
    look.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Opened following the link, so a link's file and count are those of what it leads to; a link
    // that leads nowhere leaves file empty.
    const HANDLE handle = openToLook(path, true);
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !facts(handle, info)) return look;
    look.file = identityOf(info);
    look.names = info.nNumberOfLinks;
    return look;
}

}  // namespace quintarel
