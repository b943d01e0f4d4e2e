#pragma once
// Netpbm pictures: PBM, PGM and PPM, plain (P1-P3) and raw (P4-P6), and PAM
// (P7) with or without alpha. Samples of a maxval other than 255 are scaled
// to 8 bits as a 16-bit PNG sample is: to 16 bits first, then the high byte
// (exact for 65535; a maxval of 1, 3 or 15 gives the usual replication).
// Only the first picture of a file is read.

#include <cstdint>
#include <string>

#include "png_reader.h"
#include "transparent_as.h"
#include "working_picture.h"

namespace quintarel {

// What a header says, checked: every field within its range and the size
// within MaxPictureSide and MaxPicturePixels.
struct NetpbmHeader {
    enum class Encoding { PlainBits, PlainSamples, RawBits, RawSamples };
    Encoding encoding = Encoding::RawSamples;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t depth = 0;   // samples a pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha
    std::int64_t maxval = 0;  // 1 for bits
    bool blackIsOne = false;  // PBM: a set bit is black
};

// Reads a header from its first byte ("P1" to "P7"), without pixel memory.
// Throws PlatformError(NetpbmHeaderError or NetpbmTooLarge).
NetpbmHeader readNetpbmHeader(const ReadBytes& read);

// Reads a Netpbm picture from its first byte. Throws PlatformError: a bad
// header, a picture too large, pixel data cut short or a sample over maxval.
WorkingPicture readNetpbm(const ReadBytes& read, AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
