#pragma once
// Which file a name leads to, by device and inode: two names of one file
// ("a", "./a", a hard link, a symbolic link) give the same identity.

#include <sys/types.h>

#include <compare>
#include <optional>
#include <string>

namespace quintarel {

struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

// Follows symbolic links. Empty when nothing is there (or it cannot be looked at).
std::optional<FileIdentity> fileIdentity(const std::string& path);

// True when both names lead to one existing file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace quintarel
