#include "colour_reduction.h"

#include <cstddef>

namespace quintarel {
namespace {

// One reduction as two masks over 0x00BBGGRR: the bits each channel keeps
// and the low bits filled with ones. A colour whose kept bits are all zero
// becomes black; for the 32768 reduction that rule changes nothing, since it
// fills no bits.
struct Masks {
    std::uint32_t keep;
    std::uint32_t fill;
};

constexpr Masks masksOf(Reduction reduction) {
    switch (reduction) {
        case Reduction::To32768:
            return {0xF8F8F8u, 0x000000u};
        case Reduction::To4096:
            return {0xF0F0F0u, 0x0F0F0Fu};
        case Reduction::To512:
            return {0xE0E0E0u, 0x1F1F1Fu};
        case Reduction::To64:
            return {0xC0C0C0u, 0x3F3F3Fu};
    }
    return {0xFFFFFFu, 0};
}

inline std::uint32_t reduce(std::uint32_t c, Masks m) {
    const std::uint32_t kept = c & m.keep;
    return kept == 0 ? 0 : kept | m.fill;
}

// Separate instances per reduction, so the masks are constants in the loop.
template <Reduction R>
void reduceBuffer(std::uint32_t* pixel, std::size_t count) {
    constexpr Masks m = masksOf(R);
    for (std::size_t i = 0; i < count; ++i) pixel[i] = reduce(pixel[i], m);
}

}  // namespace

PixelColour reducedColour(PixelColour c, Reduction reduction) {
    return static_cast<PixelColour>(reduce(static_cast<std::uint32_t>(c), masksOf(reduction)));
}

void reduceColours(WorkingPicture& picture, const PictureSize& size, Reduction reduction) {
    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    if (scanCoversBitmap(picture, size)) {
        // Each pixel depends only on itself, so the buffer order gives the scan's result.
        std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        switch (reduction) {
            case Reduction::To32768:
                reduceBuffer<Reduction::To32768>(pixel, count);
                break;
            case Reduction::To4096:
                reduceBuffer<Reduction::To4096>(pixel, count);
                break;
            case Reduction::To512:
                reduceBuffer<Reduction::To512>(pixel, count);
                break;
            case Reduction::To64:
                reduceBuffer<Reduction::To64>(pixel, count);
                break;
        }
        return;
    }
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column)
            picture.writePixel(column, row,
                               reducedColour(picture.readPixel(column, row), reduction));
}

}  // namespace quintarel
