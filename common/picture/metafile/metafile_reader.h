#pragma once
// Checking .emf and .wmf files. Metafiles are only shown, so the reader
// checks the file's header and reports its natural size in screen pixels
// (96 per inch); the bytes are kept as they are.

#include <cstdint>
#include <span>

#include "byte_source.h"
#include "working_picture.h"

namespace quintarel {

inline constexpr std::int64_t ScreenPixelsPerInch = 96;

// The content decides the format, whichever of the two extensions the file
// has:
// - enhanced metafile: size from the header's frame (0.01 mm units), rounded
//   to the nearest pixel; when that is empty, from its inclusive bounds;
// - placeable metafile: size from its bounding box and units per inch;
// - plain metafile: no size of its own, so the extent of its first
//   set-window-extent record, or 0 x 0 when it has none.
// Anything else throws PlatformError(InvalidMetafile).
// Only the header is read, and for a plain metafile its records up to the
// first set-window-extent.
PictureSize readMetafileSize(ByteSource& file);
PictureSize readMetafileSize(std::span<const std::uint8_t> file);

}  // namespace quintarel
