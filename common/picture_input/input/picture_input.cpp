#include "picture_input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "apng_frames.h"
#include "bmp_layout.h"
#include "bmp_reader.h"
#include "bmp_rows.h"
#include "file_source.h"
#include "gif_frames.h"
#include "large_buffer.h"
#include "messages.h"
#include "native_path.h"
#include "netpbm_reader.h"
#include "picture_formats.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "png_rows.h"
#include "readable_file.h"

namespace quintarel {

namespace {

// As for files: no bitmap this program takes is longer.
constexpr std::size_t MaxStreamBytes = (std::size_t{1} << 30) + (std::size_t{1} << 26);

std::size_t readSome(std::istream& in, std::uint8_t* into, std::size_t size) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    if (in.bad()) throw PlatformError(messages::StreamReadError);
    return static_cast<std::size_t>(in.gcount());
}

// The codec of a format found in the table; Unread for none.
PictureCodec codecOf(const PictureFileFormat* format) {
    return format ? format->codec : PictureCodec::Unread;
}

// The file's bytes in order, for libpng and the other readers that stream.
ReadBytes fileBytes(const std::string& fileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        throw PlatformError(messages::CannotOpen, fileName);
    auto in = std::make_shared<std::ifstream>(nativePath(fileName), std::ios::binary);
    if (!*in) throw PlatformError(messages::CannotOpen, fileName);
    return [in](std::uint8_t* into, std::size_t size) { return readSome(*in, into, size); };
}

WorkingPicture readPngFile(const std::string& fileName, AlphaRule transparentAs) {
    return readPng(fileBytes(fileName), transparentAs);
}

}  // namespace

WorkingPicture readPictureStream(std::istream& in, AlphaRule transparentAs) {
    std::uint8_t start[sizeof PngSignature];
    const std::size_t got = readSome(in, start, sizeof start);
    const PictureCodec codec =
        codecOf(formatForLeadingBytes({reinterpret_cast<const char*>(start), got}));
    std::size_t given = 0;  // the first bytes, already read, come first
    const ReadBytes fromStart = [&](std::uint8_t* into, std::size_t size) {
        std::size_t count = 0;
        while (given < got && count < size) into[count++] = start[given++];
        return count + (count < size ? readSome(in, into + count, size - count) : 0);
    };
    if (codec == PictureCodec::Png) return readPng(fromStart, transparentAs);
    if (codec == PictureCodec::Netpbm) return readNetpbm(fromStart, transparentAs);
    if (codec == PictureCodec::Gif) return readGif(fromStart, transparentAs);
    if (codec != PictureCodec::Bmp) throw PlatformError(messages::UnknownPicture);
    // The headers first, checked as for a file that could be as long as the
    // longest bitmap: a refused header costs its own bytes, an accepted one
    // the bytes its pixel data needs (run-length data, all there is).
    std::vector<std::uint8_t> bytes(start, start + got);
    bytes.resize(bmp::LayoutHeadBytes);
    bytes.resize(got + readSome(in, bytes.data() + got, bmp::LayoutHeadBytes - got));
    const bool goesOn = bytes.size() == bmp::LayoutHeadBytes;
    std::uint64_t needed = MaxStreamBytes + 1;  // past the longest bitmap is refused
    if (goesOn) {
        const bmp::Layout layout = bmp::readLayout(bytes, MaxStreamBytes);
        if (layout.encoding != bmp::Encoding::Rle8 && layout.encoding != bmp::Encoding::Rle4)
            needed = std::max<std::uint64_t>(layout.pixelOffset + layout.pixelBytes, bytes.size());
    }
    while (goesOn && bytes.size() < needed) {
        const std::size_t had = bytes.size();
        const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(
            std::max<std::size_t>(had, std::size_t{1} << 16), needed - had));
        growLarge(bytes, had + room);
        bytes.resize(had + room);
        const std::size_t more = readSome(in, bytes.data() + had, room);
        bytes.resize(had + more);
        if (bytes.size() > MaxStreamBytes) throw PlatformError(messages::InvalidBitmap);
        if (more < room) break;
    }
    return decodeBmp(bytes, transparentAs);
}

WorkingPicture loadAnyPicture(const std::string& fileName, AlphaRule transparentAs) {
    if (fileName == "-") return readPictureStream(std::cin, transparentAs);
    checkPictureFile(fileName);
    const PictureCodec codec = codecOf(formatForExtension(fileExtension(fileName)));
    if (codec == PictureCodec::Png) return readPngFile(fileName, transparentAs);
    if (codec == PictureCodec::Netpbm) return readNetpbm(fileBytes(fileName), transparentAs);
    if (codec == PictureCodec::Gif) return readGif(fileBytes(fileName), transparentAs);
    // Bitmaps as the windows load them, but with alpha taken where one is given.
    if (codec == PictureCodec::Bmp) {
        FileSource file(fileName);
        return decodeBmp(file, transparentAs);
    }
    WorkingPicture picture;
    loadPicture(picture, fileName);
    return picture;
}

std::unique_ptr<FrameSource> openPictureFrames(const std::string& fileName) {
    if (fileName == "-") return nullptr;
    checkPictureFile(fileName);
    const PictureCodec codec = codecOf(formatForExtension(fileExtension(fileName)));
    if (codec == PictureCodec::Gif) return openGif(fileBytes(fileName));
    // A PNG is an animation if it has an animation control chunk before its image.
    if (codec == PictureCodec::Png) return openApng(fileBytes(fileName));
    return nullptr;
}

bool mayHoldFrames(const std::string& fileName) {
    const PictureCodec codec = codecOf(formatForExtension(fileExtension(fileName)));
    return codec == PictureCodec::Gif || codec == PictureCodec::Png;  // GIF and animated PNG
}

std::unique_ptr<RowSource> openPictureRows(const std::string& fileName, AlphaRule transparentAs) {
    if (fileName == "-") return nullptr;
    checkPictureFile(fileName);
    const PictureCodec codec = codecOf(formatForExtension(fileExtension(fileName)));
    if (codec == PictureCodec::Png) return openPngRows(fileBytes(fileName), transparentAs);
    if (codec != PictureCodec::Bmp) return nullptr;
    return openBmpRows(std::make_unique<FileSource>(fileName), transparentAs);
}

}  // namespace quintarel
