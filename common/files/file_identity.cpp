/*
 * Identifies a path's file by the device and inode numbers from stat.
 */
#include "file_identity.h"

#include <sys/stat.h>

namespace quintarel {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat s;
    if (path.empty() || ::stat(path.c_str(), &s) != 0) return std::nullopt;
    return FileIdentity{s.st_dev, s.st_ino};
}

bool sameFile(const std::string& a, const std::string& b) {
    const auto first = fileIdentity(a);
    // Two missing files do not count as the same: an empty first answer gives false.
    return first && first == fileIdentity(b);
}

}  // namespace quintarel
