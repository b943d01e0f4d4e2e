#pragma once
// The scan every picture operation makes: row by row from the top-left over
// the size taken at load, one pixel at a time. When that size is the
// bitmap's own the scan walks the pixel buffer directly; otherwise it reads
// pixel by pixel, so that a position outside the bitmap gives -1 and an icon
// or metafile throws PlatformError at its first pixel. Header-only, so that
// the visitor is inlined into the loop.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "working_picture.h"

namespace quintarel {

// Where a scan ended early: the pixel whose visit returned false.
struct ScanStop {
    bool stopped = false;
    std::int32_t column = -1;
    std::int32_t row = -1;
};

namespace pixel_scan_detail {

// visit(colour, last) when the visitor takes the mark, else visit(colour).
template <typename Visit>
inline constexpr bool TakesLast = std::is_invocable_v<Visit&, PixelColour, bool>;

// A visitor returning void sees every pixel; one returning bool ends the
// scan by returning false.
template <typename Visit>
inline bool visitPixel(Visit& visit, PixelColour colour, bool last) {
    if constexpr (TakesLast<Visit>) {
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, PixelColour, bool>>) {
            visit(colour, last);
            return true;
        } else {
            return static_cast<bool>(visit(colour, last));
        }
    } else if constexpr (std::is_void_v<std::invoke_result_t<Visit&, PixelColour>>) {
        visit(colour);
        return true;
    } else {
        return static_cast<bool>(visit(colour));
    }
}

inline ScanStop stopAt(std::size_t index, std::int32_t width) {
    const auto w = static_cast<std::size_t>(width);
    return {true, static_cast<std::int32_t>(index % w), static_cast<std::int32_t>(index / w)};
}

}  // namespace pixel_scan_detail

// Calls visit(colour, last) or visit(colour) for every pixel of the scan;
// `last` is true for the final pixel only. The fast path passes it as a
// constant, so that a test on it folds away; a visitor without it gets one
// plain loop. Returns where a bool visitor stopped the scan, if it did.
template <typename Visit>
ScanStop scanPixels(const WorkingPicture& picture, const PictureSize& size, Visit&& visit) {
    using pixel_scan_detail::visitPixel;
    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    if (scanCoversBitmap(picture, size)) {
        const std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (count == 0) return {};
        // With the mark, the final pixel is visited on its own.
        const std::size_t loopEnd = pixel_scan_detail::TakesLast<Visit> ? count - 1 : count;
        for (std::size_t i = 0; i < loopEnd; ++i)
            if (!visitPixel(visit, static_cast<PixelColour>(pixel[i]), false))
                return pixel_scan_detail::stopAt(i, width);
        if constexpr (pixel_scan_detail::TakesLast<Visit>)
            if (!visitPixel(visit, static_cast<PixelColour>(pixel[loopEnd]), true))
                return pixel_scan_detail::stopAt(loopEnd, width);
        return {};
    }
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column) {
            const bool last = column == width - 1 && row == height - 1;
            if (!visitPixel(visit, picture.readPixel(column, row), last))
                return {true, column, row};
        }
    return {};
}

// Replaces every pixel of the scan by recolour(colour), in scan order, as
// writePixel would (outside positions ignored, the top byte dropped). Each
// new colour may depend only on the pixel's own.
template <typename Recolour>
void recolourPixels(WorkingPicture& picture, const PictureSize& size, Recolour&& recolour) {
    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    if (scanCoversBitmap(picture, size)) {
        std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < count; ++i)
            pixel[i] = static_cast<std::uint32_t>(recolour(static_cast<PixelColour>(pixel[i]))) &
                       0xFFFFFFu;
        return;
    }
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column)
            picture.writePixel(column, row, recolour(picture.readPixel(column, row)));
}

}  // namespace quintarel
