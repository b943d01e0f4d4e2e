#pragma once
// Names are UTF-8 everywhere inside the programs. A std::filesystem::path
// made from a std::string takes it in the system's narrow encoding, which on
// Windows is not UTF-8: these make and read paths as UTF-8 on every system.

#include <cstdio>
#include <filesystem>
#include <string>

namespace quintarel {

inline std::filesystem::path nativePath(const std::string& utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// With "/" between names on every system, as quintarel's messages show them
// (Windows takes "/" as it takes "\\").
inline std::string utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.generic_u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// std::fopen of a UTF-8 name.
inline std::FILE* openFile(const std::string& utf8, const char* mode) {
#if defined(_WIN32)
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(nativePath(utf8).c_str(), wideMode.c_str());
#else
    return std::fopen(utf8.c_str(), mode);
#endif
}

}  // namespace quintarel
