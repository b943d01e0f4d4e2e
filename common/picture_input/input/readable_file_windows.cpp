/*
 * Windows side of the same three calls. File attributes stand in for stat, and a trial CreateFileW
 * open serves both readError and readHead. Windows error codes are turned into errno values by
 * errnoOfWindowsError, so the shared checks in readable_file see one kind of error on both
 * systems.
 */
#include <windows.h>

#include "readable_file_system.h"
#include "wide_path_windows.h"

namespace quintarel::readable {

namespace {

HANDLE openToRead(const std::string& fileName) {
    // The share flags let this open succeed while other handles already hold the file open for
    // reading, writing or deletion.
    return ::CreateFileW(widePath(fileName).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Look lookAt(const std::string& fileName) {
    Look look;
    const DWORD attributes = ::GetFileAttributesW(widePath(fileName).c_str());
    look.there = attributes != INVALID_FILE_ATTRIBUTES;
    look.error = look.there ? 0 : errnoOfWindowsError(::GetLastError());
    look.folder = look.there && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Anything that is neither a folder nor marked as a device counts as regular, so a plain file
    // with any other attributes passes.
    look.regular = look.there && !look.folder && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
    return look;
}

int readError(const std::string& fileName) {
    const HANDLE handle = openToRead(fileName);
    if (handle == INVALID_HANDLE_VALUE) return errnoOfWindowsError(::GetLastError());
    ::CloseHandle(handle);
    return 0;
}

long readHead(const std::string& fileName, char* head, std::size_t size, int& error) {
    const HANDLE handle = openToRead(fileName);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errnoOfWindowsError(::GetLastError());
        return -1;
    }
    DWORD got = 0;
    const bool read = ::ReadFile(handle, head, static_cast<DWORD>(size), &got, nullptr) != 0;
    ::CloseHandle(handle);
    return read ? static_cast<long>(got) : 0;
}

}  // namespace quintarel::readable
