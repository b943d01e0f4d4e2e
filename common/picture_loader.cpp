/*
 * Turns a file name into a WorkingPicture. The extension, compared without regard to case, chooses
 * bitmap, icon or metafile; the whole file is read into memory under a size limit, and the bytes
 * are decoded. Bitmaps become pixels, while icons and metafiles keep their bytes and have only
 * their size read from their headers. loadPicture assigns to the caller's picture only after
 * reading and decoding succeed, so any PlatformError leaves it as it was.
 */
#include "picture_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "bmp_reader.h"
#include "icon_reader.h"
#include "large_buffer.h"
#include "messages.h"
#include "metafile_reader.h"
#include "platform_error.h"

namespace quintarel {
namespace {

// The largest file read at all: a 16384 x 16384 bitmap of 32 bits per pixel
// with room to spare for headers, a palette or a profile. Anything longer
// cannot be a picture this program takes.
constexpr std::uintmax_t MaxPictureFileBytes =
    (std::uintmax_t{1} << 30) + (std::uintmax_t{1} << 26);

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also compares lengths, so "bm" does not match "bmp". The cast
    // to unsigned char keeps std::tolower defined for bytes above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

messages::Text invalidMessage(PictureKind kind) {
    switch (kind) {
        case PictureKind::Icon:
            return messages::InvalidIcon;
        case PictureKind::Metafile:
            return messages::InvalidMetafile;
        // Bitmap and None both take the bitmap message.
        default:
            return messages::InvalidBitmap;
    }
}

std::vector<std::uint8_t> readWholeFile(const std::string& fileName, PictureKind kind) {
    const auto cannotOpen = [&] { return PlatformError(messages::CannotOpen, fileName); };
    std::error_code error;
    // Directories, devices and pipes are not picture files.
    if (!std::filesystem::is_regular_file(fileName, error)) throw cannotOpen();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw cannotOpen();

    std::vector<std::uint8_t> bytes;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (!error && size <= MaxPictureFileBytes)
        reserveLarge(bytes, static_cast<std::size_t>(size) + 1);
    // Read to the end rather than trusting the size: the file may change
    // meanwhile. Reads go straight into the buffer.
    for (;;) {
        const std::size_t had = bytes.size();
        const std::size_t room =
            std::max<std::size_t>(bytes.capacity() - had, std::size_t{1} << 16);
        bytes.resize(had + room);
        in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(room));
        const auto got = static_cast<std::size_t>(in.gcount());
        bytes.resize(had + got);
        // Checked after every read, so a file that grows past the limit while being read is
        // refused as an invalid picture of its kind.
        if (bytes.size() > MaxPictureFileBytes) throw PlatformError(invalidMessage(kind));
        // A short read means end of file or a read error; the check after the loop tells them
        // apart.
        if (got < room) break;
    }
    // bad() is set by a failed read, not by reaching the end, which sets only eof and fail.
    if (in.bad()) throw PlatformError(messages::StreamReadError);
    return bytes;
}

// Takes the bytes by value so icons and metafiles can move them into the picture without another
// copy.
WorkingPicture decodeOwned(PictureKind kind, std::vector<std::uint8_t> bytes) {
    switch (kind) {
        case PictureKind::Bitmap:
            return decodeBmp(bytes);
        case PictureKind::Icon: {
            const PictureSize size = readIconSize(bytes);
            return WorkingPicture::icon(size.PictureWidth, size.PictureHeight, std::move(bytes));
        }
        case PictureKind::Metafile: {
            const PictureSize size = readMetafileSize(bytes);
            return WorkingPicture::metafile(size.PictureWidth, size.PictureHeight,
                                            std::move(bytes));
        }
        case PictureKind::None:
            break;
    }
    // Reached for None and for any value outside the enumeration; the message names no extension.
    throw PlatformError(messages::UnknownExtension, "");
}

}  // namespace

std::optional<PictureKind> kindForExtension(std::string_view extension) {
    // The extension comes without its dot. Both emf and wmf are metafiles, and anything else, the
    // empty string included, has no kind.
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
    // "a.b/photo" has no dot after its last separator and gives ""; "x/y.tar.BMP" gives "BMP";
    // "name." gives "".
    const auto dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}

WorkingPicture decodePicture(PictureKind kind, std::span<const std::uint8_t> bytes) {
    if (kind == PictureKind::Bitmap) return decodeBmp(bytes);  // no copy of the file needed
    // Icons and metafiles keep their bytes, so the span is copied into an owned vector.
    return decodeOwned(kind, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void loadPicture(WorkingPicture& picture, const std::string& fileName) {
    const std::string extension = fileExtension(fileName);
    const std::optional<PictureKind> kind = kindForExtension(extension);
    if (!kind) throw PlatformError(messages::UnknownExtension, extension);
    WorkingPicture loaded = decodeOwned(*kind, readWholeFile(fileName, *kind));
    picture = std::move(loaded);
}

}  // namespace quintarel
