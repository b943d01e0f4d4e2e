/*
 * Converts between UTF-8 and UTF-16 for Windows system calls, and maps Win32 error codes to errno
 * values. widePath converts through wideOf and makes only long names absolute with the
 * extended-length prefix. utf8FromWide converts the other way in the same two passes.
 */
#include "wide_path_windows.h"

#include <windows.h>

#include <cerrno>

namespace quintarel {

namespace {

// The first call, given no buffer, returns the UTF-16 length, and the second fills a string of
// exactly that size. Empty input returns before any call, so a zero length is never passed.
std::wstring wideOf(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    return wide;
}

}  // namespace

std::wstring widePath(std::string_view utf8) {
    std::wstring wide = wideOf(utf8);
    // Below MAX_PATH the name goes as given (relative names, "NUL", "CON").
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\")) return wide;
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // The sizing call counts the terminating null and the filling call does not, so the result is
    // cut to the second count. If sizing fails, the name goes unchanged.
    if (length == 0) return wide;
    std::wstring full(length, L'\0');
    const DWORD got = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(got);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

int errnoOfWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        default:
            return EIO;
    }
}

}  // namespace quintarel
