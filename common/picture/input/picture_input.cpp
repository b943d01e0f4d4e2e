/*
 * Loads a picture from a named file or from standard input. For a stream, the first 8 bytes decide
 * the path. A PNG signature sends the stream to readPng through a callback that first replays
 * those bytes. "BM" reads the whole stream into memory for decodeBmp. Anything else is
 * UnknownPicture. For a file name, "-" means standard input, a .png extension goes to readPngFile,
 * bitmap extensions are decoded from a FileSource, and every other name is left to loadPicture.
 */
#include "picture_input.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "bmp_reader.h"
#include "file_source.h"
#include "large_buffer.h"
#include "messages.h"
#include "picture_loader.h"
#include "platform_error.h"

namespace quintarel {

namespace {

// As for files: no bitmap this program takes is longer.
constexpr std::size_t MaxStreamBytes = (std::size_t{1} << 30) + (std::size_t{1} << 26);

// Returns the count actually read, which is short at the end of the stream. Only bad() is an
// error; the failbit set by a short read is not.
std::size_t readSome(std::istream& in, std::uint8_t* into, std::size_t size) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    if (in.bad()) throw PlatformError(messages::StreamReadError);
    return static_cast<std::size_t>(in.gcount());
}

bool endsWithPng(const std::string& name) {
    const std::string extension = fileExtension(name);
    // Or-ing 0x20 folds ASCII capitals to lower case, so "PNG" and "Png" both match; the extension
    // must be exactly three characters.
    return extension.size() == 3 && (extension[0] | 0x20) == 'p' && (extension[1] | 0x20) == 'n' &&
           (extension[2] | 0x20) == 'g';
}

WorkingPicture readPngFile(const std::string& fileName, TransparentAs transparentAs) {
    std::error_code error;
    // The error_code overload reports no exception, so a missing file, a folder and a device all
    // give CannotOpen.
    if (!std::filesystem::is_regular_file(fileName, error))
        throw PlatformError(messages::CannotOpen, fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw PlatformError(messages::CannotOpen, fileName);
    return readPng([&](std::uint8_t* into, std::size_t size) { return readSome(in, into, size); },
                   transparentAs);
}

}  // namespace

WorkingPicture readPictureStream(std::istream& in, TransparentAs transparentAs) {
    std::uint8_t start[sizeof PngSignature];
    const std::size_t got = readSome(in, start, sizeof start);
    if (got == sizeof start && std::memcmp(start, PngSignature, sizeof start) == 0) {
        // given counts how many signature bytes have been handed out. For example, a first request
        // for 4 takes 4 from start without touching the stream; a next request for 8 gets the
        // other 4 from start and 4 from in.
        std::size_t given = 0;  // the signature, already read, comes first
        return readPng(
            [&](std::uint8_t* into, std::size_t size) {
                std::size_t count = 0;
                while (given < sizeof start && count < size) into[count++] = start[given++];
                return count + (count < size ? readSome(in, into + count, size - count) : 0);
            },
            transparentAs);
    }
    // A stream shorter than 8 bytes still arrives here. Testing got first keeps unread bytes of
    // start from being compared.
    if (got < 2 || start[0] != 'B' || start[1] != 'M')
        throw PlatformError(messages::UnknownPicture);
    std::vector<std::uint8_t> bytes(start, start + got);
    for (;;) {
        const std::size_t had = bytes.size();
        // The room is 64 KiB at first, then equal to what is held, so the buffer doubles each
        // round: 8 bytes, then 65544, then 131088.
        const std::size_t room = std::max<std::size_t>(had, std::size_t{1} << 16);
        growLarge(bytes, had + room);
        bytes.resize(had + room);
        const std::size_t more = readSome(in, bytes.data() + had, room);
        bytes.resize(had + more);
        // The limit is 1 GiB plus 64 MiB.
        if (bytes.size() > MaxStreamBytes) throw PlatformError(messages::InvalidBitmap);
        // A read shorter than the room asked for means the stream has ended.
        if (more < room) break;
    }
    return decodeBmp(bytes, transparentAs);
}

WorkingPicture loadAnyPicture(const std::string& fileName, TransparentAs transparentAs) {
    if (fileName == "-") return readPictureStream(std::cin, transparentAs);
    if (endsWithPng(fileName)) return readPngFile(fileName, transparentAs);
    // Bitmaps as the windows load them, but with alpha taken where one is given.
    if (kindForExtension(fileExtension(fileName)) == PictureKind::Bitmap) {
        FileSource file(fileName);
        return decodeBmp(file, transparentAs);
    }
    WorkingPicture picture;
    loadPicture(picture, fileName);
    return picture;
}

}  // namespace quintarel
