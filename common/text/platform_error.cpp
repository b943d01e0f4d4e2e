#include "platform_error.h"

#include <cerrno>
#include <cstring>

namespace quintarel {

namespace {

const messages::Text* reasonOf(int error) {
    switch (error) {
        case ENOENT:
            return &messages::ReasonNoSuchFolder;
        case ENOTDIR:
            return &messages::ReasonNotAFolder;
        case EACCES:
            return &messages::ReasonDenied;
        case EPERM:
            return &messages::ReasonNotPermitted;
        case EROFS:
            return &messages::ReasonReadOnly;
        case ENOSPC:
            return &messages::ReasonDiskFull;
#if defined(EDQUOT)  // Windows has no quotas of its own errno
        case EDQUOT:
            return &messages::ReasonQuota;
#endif
        case ELOOP:
            return &messages::ReasonLinkLoop;
        case EISDIR:
            return &messages::IsAFolder;
        case ENAMETOOLONG:
            return &messages::ReasonNameTooLong;
        case EEXIST:
            return &messages::ReasonExists;
        case EXDEV:
            return &messages::ReasonOtherFileSystem;
        case EIO:
            return &messages::ReasonIoError;
        case EFBIG:
            return &messages::ReasonFileTooLarge;
        default:
            return nullptr;
    }
}

// The C library's description in English whatever the locale.
std::string describedInEnglish(int error) {
#if defined(__GLIBC__)
    if (const char* description = ::strerrordesc_np(error)) return description;
    return "error " + std::to_string(error);
#else
    return std::strerror(error);  // NOLINT(concurrency-mt-unsafe): a fixed table's text here
#endif
}

}  // namespace

std::string systemReason(int error, messages::Language language) {
    if (const messages::Text* reason = reasonOf(error)) return std::string(reason->in(language));
    return describedInEnglish(error);
}

PlatformError withSystemReason(messages::Text text, std::string_view argument, int error) {
    if (error == 0) return PlatformError(text, argument);  // no reason known
    const std::string japanese = messages::format(text.ja, argument);
    const std::string english = messages::format(text.en, argument);
    return {japanese, japanese + " (" + systemReason(error, messages::Language::Japanese) + ")",
            english + ": " + systemReason(error, messages::Language::English)};
}

std::string withClosingPeriod(std::string_view message) {
    std::string out(message);
    // In UTF-8 the last byte of a multi-byte character is >= 0x80, so comparing
    // the last byte orders it after "." just as the character itself is.
    if (!out.empty() && static_cast<unsigned char>(out.back()) > '.') out += '.';
    return out;
}

}  // namespace quintarel
