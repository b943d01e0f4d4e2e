/*
 * Looks up picture file formats in one ordered table, by extension or by a file's first bytes.
 * Each lookup walks the table from the top and returns the first matching row, so row order
 * decides ties. carries compares a row's signature with the file's head, skipping the bytes that
 * vary. The list of written extensions is built once from the same table.
 */
#include "picture_formats.h"

#include <algorithm>
#include <string>

#include "file_extension.h"

namespace quintarel {

namespace {

using namespace std::string_view_literals;

// The three flags are windowsRead, quintarelReads and quintarelWrites. Only BMP and PNG are
// written, and their order here gives ".bmp, .png".
constexpr PictureFileFormat Formats[] = {
    // The size field between "BM" and the zero fields varies.
    {"BMP",
     {"bmp"},
     PictureCodec::Bmp,
     PictureKind::Bitmap,
     true,
     true,
     true,
     {0, "BM\0\0\0\0\0\0\0\0"sv, 2, 4}},
    {"PNG",
     {"png"},
     PictureCodec::Png,
     PictureKind::Bitmap,
     false,
     true,
     true,
     {0, "\x89PNG\r\n\x1A\n"sv}},
    {"ICO", {"ico"}, PictureCodec::Icon, PictureKind::Icon, true, true, false, {}},
    {"metafile",
     {"emf", "wmf"},
     PictureCodec::Metafile,
     PictureKind::Metafile,
     true,
     true,
     false,
     {}},
    {"GIF", {"gif"}, PictureCodec::Gif, PictureKind::Bitmap, false, true, false, {0, "GIF8"sv}},
    // Netpbm: one row for each kind's raw and plain form; a .pnm may hold any
    // of them and each reads the others' too (the signature says which).
    {"PBM", {"pbm"}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P4"sv}},
    {"PGM", {"pgm"}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P5"sv}},
    {"PPM",
     {"ppm", "pnm"},
     PictureCodec::Netpbm,
     PictureKind::Bitmap,
     false,
     true,
     false,
     {0, "P6"sv}},
    {"PAM", {"pam"}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P7"sv}},
    {"PBM", {}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P1"sv}},
    {"PGM", {}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P2"sv}},
    {"PPM", {}, PictureCodec::Netpbm, PictureKind::Bitmap, false, true, false, {0, "P3"sv}},
    {"JPEG",
     {},
     PictureCodec::Unread,
     PictureKind::None,
     false,
     false,
     false,
     {0, "\xFF\xD8\xFF"sv}},
    {"WebP", {}, PictureCodec::Unread, PictureKind::None, false, false, false, {8, "WEBP"sv}},
    {"TIFF", {}, PictureCodec::Unread, PictureKind::None, false, false, false, {0, "II*\0"sv}},
    {"TIFF", {}, PictureCodec::Unread, PictureKind::None, false, false, false, {0, "MM\0*"sv}},
};

// True when `length` bytes of the signature sit at s.at in head, skipped bytes aside. An empty
// signature never matches, nor does a head too short for the compared bytes: WebP needs 12, the 8
// before it and its 4.
bool carries(const PictureSignature& s, std::string_view head, std::size_t length) {
    if (s.bytes.empty() || head.size() < s.at + length) return false;
    const std::string_view wanted = s.bytes.substr(0, length);
    const std::string_view got = head.substr(s.at, length);
    for (std::size_t i = 0; i < length; ++i) {
        const bool varies = s.skipCount > 0 && i >= s.skipFrom && i < s.skipFrom + s.skipCount;
        if (!varies && got[i] != wanted[i]) return false;
    }
    return true;
}

template <typename Test>
const PictureFileFormat* find(Test test) {
    const auto* found = std::find_if(std::begin(Formats), std::end(Formats), test);
    return found == std::end(Formats) ? nullptr : found;
}

}  // namespace

std::span<const PictureFileFormat> pictureFileFormats() { return Formats; }

const PictureFileFormat* formatForExtension(std::string_view extension) {
    // Most rows leave an extension slot empty, so an empty extension would otherwise match the
    // first row, BMP.
    if (extension.empty()) return nullptr;
    const std::string lower = lowerAscii(extension);
    return find([&](const PictureFileFormat& f) {
        return std::find(std::begin(f.extensions), std::end(f.extensions), lower) !=
               std::end(f.extensions);
    });
}

const PictureFileFormat* formatForSignature(std::string_view head) {
    return find([&](const PictureFileFormat& f) {
        return carries(f.signature, head, f.signature.bytes.size());
    });
}

const PictureFileFormat* formatForLeadingBytes(std::string_view head) {
    return find([&](const PictureFileFormat& f) {
        const PictureSignature& s = f.signature;
        // Only the bytes before the varying range are compared. For BMP that is "BM", so two bytes
        // suffice, while formatForSignature also needs BMP's bytes 6 to 9 to be zero.
        return carries(s, head, s.skipCount > 0 ? s.skipFrom : s.bytes.size());
    });
}

PictureCodec writtenCodec(std::string_view fileName) {
    const PictureFileFormat* format = formatForExtension(fileExtension(fileName));
    return format && format->quintarelWrites ? format->codec : PictureCodec::Unread;
}

std::string_view writtenExtensionsShown() {
    // Built once, on the first call, from the written rows, skipping empty slots.
    static const std::string shown = [] {
        std::string text;
        for (const PictureFileFormat& f : Formats)
            for (const std::string_view extension : f.extensions)
                if (f.quintarelWrites && !extension.empty())
                    text += (text.empty() ? "." : ", .") + std::string(extension);
        return text;
    }();
    return shown;
}

}  // namespace quintarel
