#pragma once
// Which file a name leads to: two names of one file ("a", "./a", a hard
// link, a symbolic link) give the same identity. POSIX: device and inode;
// Windows: the volume's serial number and the file's index on it.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace quintarel {

struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

// Follows symbolic links. Empty when nothing is there (or it cannot be looked at).
std::optional<FileIdentity> fileIdentity(const std::string& path);

// True when both names lead to one existing file.
bool sameFile(const std::string& a, const std::string& b);

// What a name is, for an output about to be written: whether anything is
// there, whether it is a symbolic link, and the file it leads to (none for a
// link that leads nowhere) with its number of names (hard links).
struct NameLook {
    bool there = false;
    bool link = false;
    std::optional<FileIdentity> file;
    std::uint64_t names = 0;
};
NameLook lookAtName(const std::string& path);

}  // namespace quintarel
