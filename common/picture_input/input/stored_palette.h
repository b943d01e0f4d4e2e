#pragma once
// The colour table a palette picture stores beside its pixels: a PNG of
// colour type 3 (PLTE, with the alphas of tRNS) or a bitmap of 1, 2, 4 or 8
// bits per pixel. An artist numbers the pixels by it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "working_picture.h"

namespace quintarel {

struct StoredEntry {
    PixelColour colour = 0;  // 0x00BBGGRR
    std::uint8_t alpha = 255;

    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// The entries in the file's order, at most 256; none for a picture that
// stores no table its pixels index (any other PNG or bitmap, or another
// format). Only the chunks or headers before the pixels are read: the
// picture's own reader checks the rest. Throws PlatformError(CannotOpen)
// when the file cannot be read.
std::optional<std::vector<StoredEntry>> readStoredPalette(const std::string& fileName);

// Each pixel's index into that table, row by row from the top-left, for a
// palette PNG of at most MaxPicturePixels; none for any other picture or a
// file libpng refuses (the picture's own reader then says why).
std::optional<std::vector<std::uint8_t>> readStoredIndices(const std::string& fileName);

}  // namespace quintarel
