/*
 * Loads a picture by the kind its file extension names. Bitmaps go to the bitmap decoder; icons
 * and metafiles have only their header read for a size and are then kept whole as bytes. decode
 * picks the path for each kind.
 */
#include "picture_loader.h"

#include <utility>
#include <vector>

#include "bmp_reader.h"
#include "file_source.h"
#include "icon_reader.h"
#include "messages.h"
#include "metafile_reader.h"
#include "picture_formats.h"
#include "platform_error.h"

namespace quintarel {
namespace {

// The longest icon or metafile taken: those are kept whole so that a window
// can draw them, and nothing longer can be a picture this program takes.
constexpr std::uint64_t MaxShownFileBytes = (std::uint64_t{1} << 30) + (std::uint64_t{1} << 26);

messages::Text invalidMessage(PictureKind kind) {
    return kind == PictureKind::Icon ? messages::InvalidIcon : messages::InvalidMetafile;
}

// An icon or metafile: its header checked first, then the whole file kept.
WorkingPicture decodeShownOnly(PictureKind kind, ByteSource& file) {
    // The header is checked before the length, so a file of the wrong kind is refused for that,
    // whatever its size.
    const PictureSize size =
        kind == PictureKind::Icon ? readIconSize(file) : readMetafileSize(file);
    if (file.size() > MaxShownFileBytes) throw PlatformError(invalidMessage(kind));
    std::vector<std::uint8_t> bytes;
    const auto whole = file.read(0, static_cast<std::size_t>(file.size()), bytes);
    // Fewer bytes than the reported size counts as a failed read, not as a short picture.
    if (whole.size() < file.size()) throw PlatformError(messages::StreamReadError);
    // When the returned span lies outside `bytes`, its contents are copied in; resize then leaves
    // exactly the bytes returned.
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
    // PictureKind::None lands here, reported with an empty extension.
    throw PlatformError(messages::UnknownExtension, "");
}

}  // namespace

std::optional<PictureKind> kindForExtension(std::string_view extension) {
    const PictureFileFormat* format = formatForExtension(extension);
    // Formats the windows do not read, such as PNG and GIF, give no kind.
    if (!format || !format->windowsRead) return std::nullopt;
    return format->kind;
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
