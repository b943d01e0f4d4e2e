#pragma once
// Checking .ico files. Icons are only shown, so the reader checks the file's
// structure and reports its natural size; the bytes are kept as they are.

#include <cstdint>
#include <span>

#include "byte_source.h"
#include "working_picture.h"

namespace quintarel {

// The natural size of an icon file: the first image's size from its
// directory entry (0 there means 256). Only icon directories (type 1) are
// taken, not cursors. The first image must lie inside the file and start with
// a 40-byte DIB header or a PNG signature and IHDR chunk. Anything else throws
// PlatformError(InvalidIcon).
// Only the directory's head and the first image's header are read.
PictureSize readIconSize(ByteSource& file);
PictureSize readIconSize(std::span<const std::uint8_t> file);

}  // namespace quintarel
