#include "readable_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "file_extension.h"
#include "messages.h"
#include "picture_formats.h"
#include "platform_error.h"
#include "readable_file_system.h"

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
bool regularAfterLook(const std::string& fileName, const readable::Look& look) {
    if (!look.there) cannotOpen(fileName, look.error);
    if (look.folder) throw PlatformError(messages::IsAFolder);
    return look.regular;
}

}  // namespace

void checkReadable(const std::string& fileName) {
    if (!regularAfterLook(fileName, readable::lookAt(fileName))) return;
    if (const int error = readable::readError(fileName)) cannotOpen(fileName, error);
}

void checkPictureFile(const std::string& fileName) {
    // One look at the name serves every check below; a batch of sprites
    // makes it for each of thousands of files.
    const readable::Look look = readable::lookAt(fileName);
    if (look.folder) throw PlatformError(messages::IsAFolder);
    const std::string extension = lowerExtension(fileName);
    if (extension.empty()) throw PlatformError(messages::NoExtension);
    // An extension no reader takes is the loader's to refuse, file or not.
    const PictureFileFormat* named = formatForExtension(extension);
    if (!named || !named->quintarelReads) return;
    if (!regularAfterLook(fileName, look)) return;
    if (named->signature.bytes.empty()) {  // told by name alone
        if (const int error = readable::readError(fileName)) cannotOpen(fileName, error);
        return;
    }
    // Opening it says whether it may be read, as checkReadable's look would.
    char head[16];
    int error = 0;
    const long got = readable::readHead(fileName, head, sizeof head, error);
    if (got < 0) cannotOpen(fileName, error);
    if (got == 0) return;
    const PictureFileFormat* shown =
        formatForSignature(std::string_view(head, static_cast<std::size_t>(got)));
    if (!shown || shown->codec == named->codec) return;  // .pnm holds PBM, PGM or PPM
    if (!shown->quintarelReads) throw PlatformError(messages::SignatureUnread, shown->name);
    throw PlatformError(messages::SignatureNamedOther, shown->name, extension);
}

}  // namespace quintarel
