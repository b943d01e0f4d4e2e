/*
 * Checks a file before any reader opens it, so the error message can say what is wrong.
 * checkReadable turns stat and access failures into missing, denied or generic cannot-open
 * messages, and refuses folders. checkPictureFile also refuses names without an extension. For
 * .png and .bmp it reads the first 16 bytes and compares them with Signatures, so a file whose
 * content is another format is reported by that format's name.
 */
#include "readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "messages.h"
#include "picture_loader.h"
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

// at is the offset of bytes within the start of the file.
struct Signature {
    std::string_view format;     // as the message names it
    std::string_view extension;  // the extension that reads it; empty when none does
    std::size_t at;
    std::string_view bytes;
};

constexpr Signature Signatures[] = {
    {"PNG", "png", 0, "\x89PNG\r\n\x1A\n"},
    {"BMP", "bmp", 0, std::string_view("BM\0\0\0\0\0\0\0\0", 10)},  // with the zero fields
    {"GIF", "", 0, "GIF8"},
    {"JPEG", "", 0, "\xFF\xD8\xFF"},
    {"WebP", "", 8, "WEBP"},
    {"TIFF", "", 0, std::string_view("II*\0", 4)},
    {"TIFF", "", 0, std::string_view("MM\0*", 4)},
};

bool matches(const Signature& s, std::string_view head) {
    // A head shorter than the signature's end never matches; for BMP that means fewer than 10
    // bytes.
    if (head.size() < s.at + s.bytes.size()) return false;
    if (s.format == "BMP")  // the size field between "BM" and the zero fields varies
        return head.starts_with("BM") && head.substr(6, 4) == s.bytes.substr(6, 4);
    return head.substr(s.at, s.bytes.size()) == s.bytes;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

void checkReadable(const std::string& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0) cannotOpen(fileName, errno);
    // Unlike the other messages, IsAFolder is raised without the file name.
    if (S_ISDIR(status.st_mode)) throw PlatformError(messages::IsAFolder);
    if (!S_ISREG(status.st_mode)) return;  // a device or a pipe: the reader refuses it
    if (::access(fileName.c_str(), R_OK) != 0) cannotOpen(fileName, errno);
}

void checkPictureFile(const std::string& fileName) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw PlatformError(messages::IsAFolder);
    const std::string extension = lower(fileExtension(fileName));
    if (extension.empty()) throw PlatformError(messages::NoExtension);
    // An extension no reader takes is the loader's to refuse, file or not.
    if (extension != "png" && !kindForExtension(extension)) return;
    checkReadable(fileName);
    if (extension != "png" && extension != "bmp") return;
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO with no writer; such names
    // pass checkReadable's early return.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;  // the reader says why
    char head[16];
    // A single read may return fewer than 16 bytes; signatures that need more bytes then simply
    // fail to match.
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got <= 0) return;
    const std::string_view bytes(head, static_cast<std::size_t>(got));
    // A file matching its own extension's signature passes. For example, a .bmp starting with
    // "GIF8" gives SignatureUnread naming GIF, and a .bmp holding PNG bytes gives
    // SignatureNamedOther naming PNG and bmp. No match at all is left to the reader.
    for (const Signature& s : Signatures) {
        if (!matches(s, bytes)) continue;
        if (s.extension == extension) return;
        if (s.extension.empty()) throw PlatformError(messages::SignatureUnread, s.format);
        throw PlatformError(messages::SignatureNamedOther, s.format, extension);
    }
}

}  // namespace quintarel
