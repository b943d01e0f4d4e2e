/*
 * Looks at names on POSIX: identities come from stat, which follows links, while lookAtName uses
 * lstat first to see the name itself.
 */
#include <sys/stat.h>

#include "file_identity.h"

namespace quintarel {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat s;
    if (path.empty() || ::stat(path.c_str(), &s) != 0) return std::nullopt;
    return FileIdentity{s.st_dev, s.st_ino};
}

bool sameFile(const std::string& a, const std::string& b) {
    const auto first = fileIdentity(a);
    return first && first == fileIdentity(b);
}

NameLook lookAtName(const std::string& path) {
    NameLook look;
    struct stat link;
    if (path.empty() || ::lstat(path.c_str(), &link) != 0) return look;
    look.there = true;
    look.link = S_ISLNK(link.st_mode);
    struct stat file = link;
    // A dangling link is there and is a link but has no file; for a name that is not a link, the
    // lstat result already describes the file.
    if (look.link && ::stat(path.c_str(), &file) != 0) return look;
    look.file = FileIdentity{file.st_dev, file.st_ino};
    look.names = file.st_nlink;
    return look;
}

}  // namespace quintarel
