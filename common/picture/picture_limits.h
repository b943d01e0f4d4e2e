#pragma once
// The largest picture any reader takes: bitmaps, PNG files and listings are
// checked against these before any pixel memory is taken. A longer side, or
// more pixels in all, is refused (the pixels would exceed 1 GiB).

#include <cstdint>

namespace quintarel {

inline constexpr std::int64_t MaxPictureSide = 65535;
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{16384} * 16384;
// The most frames an animation may hold; each is listed as a picture of its own.
inline constexpr std::int64_t MaxFrames = 4096;

}  // namespace quintarel
