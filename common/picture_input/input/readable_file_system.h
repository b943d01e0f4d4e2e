#pragma once
// The system's part of readable_file: a look at a name, whether it may be
// read, and its first bytes (readable_file_posix.cpp, _windows.cpp).

#include <cstddef>
#include <string>

namespace quintarel::readable {

struct Look {
    bool there = false;
    int error = 0;  // errno of the look when not there
    bool folder = false;
    bool regular = false;
};
Look lookAt(const std::string& fileName);

// 0 when the file may be read, else the errno value that says why not.
int readError(const std::string& fileName);

// Reads up to `size` bytes from the start: how many, or -1 with `error` set.
long readHead(const std::string& fileName, char* head, std::size_t size, int& error);

}  // namespace quintarel::readable
