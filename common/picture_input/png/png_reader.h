#pragma once
// Reading PNG files into a bitmap WorkingPicture. Colours are taken exactly
// as stored: 8-bit channels as they are, 16-bit channels by their high byte,
// low bit depths widened by replication, palette entries as listed. Gamma,
// colour profiles and background chunks change nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "transparent_as.h"
#include "working_picture.h"

namespace quintarel {

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Fills up to `size` bytes at `into`; returns how many, fewer only at the end.
// Throws PlatformError(StreamReadError) when the source fails.
using ReadBytes = std::function<std::size_t(std::uint8_t* into, std::size_t size)>;

// Reads a PNG from its first byte. The width and height are checked against
// MaxPictureSide and MaxPicturePixels before any pixel memory is taken. Throws
// PlatformError naming what is wrong: a bad signature or header, a CRC error,
// a file cut short, a picture too large, or anything else libpng refuses.
WorkingPicture readPng(const ReadBytes& read, AlphaRule transparentAs = TransparentAs::Stored);

// The same from bytes in memory.
WorkingPicture decodePng(std::span<const std::uint8_t> file,
                         AlphaRule transparentAs = TransparentAs::Stored);

}  // namespace quintarel
