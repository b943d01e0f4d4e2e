#include "picture_loader.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "bmp_reader.h"
#include "file_source.h"
#include "icon_reader.h"
#include "messages.h"
#include "metafile_reader.h"
#include "platform_error.h"

namespace quintarel {
namespace {

// The longest icon or metafile taken: those are kept whole so that a window
// can draw them, and nothing longer can be a picture this program takes.
constexpr std::uint64_t MaxShownFileBytes = (std::uint64_t{1} << 30) + (std::uint64_t{1} << 26);

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

messages::Text invalidMessage(PictureKind kind) {
    return kind == PictureKind::Icon ? messages::InvalidIcon : messages::InvalidMetafile;
}

// An icon or metafile: its header checked first, then the whole file kept.
WorkingPicture decodeShownOnly(PictureKind kind, ByteSource& file) {
    const PictureSize size =
        kind == PictureKind::Icon ? readIconSize(file) : readMetafileSize(file);
    if (file.size() > MaxShownFileBytes) throw PlatformError(invalidMessage(kind));
    std::vector<std::uint8_t> bytes;
    const auto whole = file.read(0, static_cast<std::size_t>(file.size()), bytes);
    if (whole.size() < file.size()) throw PlatformError(messages::StreamReadError);
    if (whole.data() != bytes.data()) bytes.assign(whole.begin(), whole.end());
    bytes.resize(whole.size());
    return kind == PictureKind::Icon
               ? WorkingPicture::icon(size.PictureWidth, size.PictureHeight, std::move(bytes))
               : WorkingPicture::metafile(size.PictureWidth, size.PictureHeight, std::move(bytes));
}

WorkingPicture decode(PictureKind kind, ByteSource& file) {
    switch (kind) {
        case PictureKind::Bitmap:
            return decodeBmp(file);
        case PictureKind::Icon:
        case PictureKind::Metafile:
            return decodeShownOnly(kind, file);
        case PictureKind::None:
            break;
    }
    throw PlatformError(messages::UnknownExtension, "");
}

}  // namespace

std::optional<PictureKind> kindForExtension(std::string_view extension) {
    if (equalsIgnoringCase(extension, "bmp")) return PictureKind::Bitmap;
    if (equalsIgnoringCase(extension, "ico")) return PictureKind::Icon;
    if (equalsIgnoringCase(extension, "emf") || equalsIgnoringCase(extension, "wmf"))
        return PictureKind::Metafile;
    return std::nullopt;
}

std::string fileExtension(std::string_view fileName) {
    // Either separator ends a folder name, so a dot in a folder never counts.
    const auto slash = fileName.find_last_of("/\\");
    const std::string_view last =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}

WorkingPicture decodePicture(PictureKind kind, std::span<const std::uint8_t> bytes) {
    MemorySource source(bytes);
    return decode(kind, source);
}

void loadPicture(WorkingPicture& picture, const std::string& fileName) {
    const std::string extension = fileExtension(fileName);
    const std::optional<PictureKind> kind = kindForExtension(extension);
    if (!kind) throw PlatformError(messages::UnknownExtension, extension);
    FileSource file(fileName);
    WorkingPicture loaded = decode(*kind, file);
    picture = std::move(loaded);
}

}  // namespace quintarel
