#include "readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "file_extension.h"
#include "messages.h"
#include "picture_formats.h"
#include "platform_error.h"

namespace quintarel {

namespace {

[[noreturn]] void cannotOpen(const std::string& fileName, int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw PlatformError(messages::CannotOpenMissing, fileName);
    if (error == EACCES || error == EPERM)
        throw PlatformError(messages::CannotOpenDenied, fileName);
    throw PlatformError(messages::CannotOpen, fileName);
}

// What a look at the name (`there`, or its `lookError`) says: a folder or a
// name that cannot be looked at throws; false for a device or a pipe, which
// the reader refuses.
bool regularAfterLook(const std::string& fileName, bool there, int lookError,
                      const struct stat& status) {
    if (!there) cannotOpen(fileName, lookError);
    if (S_ISDIR(status.st_mode)) throw PlatformError(messages::IsAFolder);
    return S_ISREG(status.st_mode);
}

}  // namespace

void checkReadable(const std::string& fileName) {
    struct stat status {};
    const bool there = ::stat(fileName.c_str(), &status) == 0;
    if (!regularAfterLook(fileName, there, errno, status)) return;
    if (::access(fileName.c_str(), R_OK) != 0) cannotOpen(fileName, errno);
}

void checkPictureFile(const std::string& fileName) {
    // One look at the name serves every check below; a batch of sprites
    // makes it for each of thousands of files.
    struct stat status {};
    const bool there = ::stat(fileName.c_str(), &status) == 0;
    const int lookError = errno;
    if (there && S_ISDIR(status.st_mode)) throw PlatformError(messages::IsAFolder);
    const std::string extension = lowerExtension(fileName);
    if (extension.empty()) throw PlatformError(messages::NoExtension);
    // An extension no reader takes is the loader's to refuse, file or not.
    const PictureFileFormat* named = formatForExtension(extension);
    if (!named || !named->quintarelReads) return;
    if (!regularAfterLook(fileName, there, lookError, status)) return;
    if (named->signature.bytes.empty()) {  // told by name alone
        if (::access(fileName.c_str(), R_OK) != 0) cannotOpen(fileName, errno);
        return;
    }
    // Opening it says whether it may be read, as checkReadable's look would.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) cannotOpen(fileName, errno);
    char head[16];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got <= 0) return;
    const PictureFileFormat* shown =
        formatForSignature(std::string_view(head, static_cast<std::size_t>(got)));
    if (!shown || shown->codec == named->codec) return;  // .pnm holds PBM, PGM or PPM
    if (!shown->quintarelReads) throw PlatformError(messages::SignatureUnread, shown->name);
    throw PlatformError(messages::SignatureNamedOther, shown->name, extension);
}

}  // namespace quintarel
