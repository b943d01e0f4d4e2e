#pragma once
// The one table of picture file formats: the extensions that name each (any
// case), the first bytes that show it, and which front end reads or writes it.
// The windows' loader, quintarel's input, export's and decode's output and
// the check of an output's name all ask this table.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "working_picture.h"

namespace quintarel {

// The code that reads (and for some writes) a format; Unread for formats
// only recognised, so that a user is told what a misnamed file is.
enum class PictureCodec { Bmp, Png, Gif, Netpbm, Icon, Metafile, Unread };

// Bytes at a fixed place of the file's start. Bytes [skipFrom, skipFrom +
// skipCount) of `bytes` vary and are not compared; a stream's kind is told by
// the bytes before them alone (its reader then checks the rest).
struct PictureSignature {
    std::size_t at = 0;
    std::string_view bytes;
    std::size_t skipFrom = 0;
    std::size_t skipCount = 0;
};

struct PictureFileFormat {
    std::string_view name;           // as the messages name it
    std::string_view extensions[2];  // lower case; none for an unread format
    PictureCodec codec;
    PictureKind kind;  // what the loader makes of it
    bool windowsRead;  // Calbrey and Velorin
    bool quintarelReads;
    bool quintarelWrites;        // export's and decode's output
    PictureSignature signature;  // empty: not told by its bytes
};

std::span<const PictureFileFormat> pictureFileFormats();

// The format an extension (without the dot, any case) names; null when none does.
const PictureFileFormat* formatForExtension(std::string_view extension);

// The format whose whole signature the file's first bytes carry; null when none.
const PictureFileFormat* formatForSignature(std::string_view head);

// The format whose signature's leading bytes (up to the part that varies) the
// first bytes carry: how a stream without a name is told; null when none.
const PictureFileFormat* formatForLeadingBytes(std::string_view head);

// The codec quintarel writes a picture file named `fileName` with; Unread when
// it writes no picture of that extension.
PictureCodec writtenCodec(std::string_view fileName);

// The extensions quintarel writes pictures to, as a message lists them: ".bmp, .png".
std::string_view writtenExtensionsShown();

}  // namespace quintarel
