#include "colour_reduction.h"

#include "pixel_scan.h"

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

// A clear pixel has no colour to reduce and stays clear.
inline std::uint32_t reduce(std::uint32_t c, Masks m) {
    if (c == static_cast<std::uint32_t>(ClearPixel)) return c;
    const std::uint32_t kept = c & m.keep;
    return kept == 0 ? 0 : kept | m.fill;
}

// Separate instances per reduction, so the masks are constants in the loop.
template <Reduction R>
void reduceScan(WorkingPicture& picture, const PictureSize& size) {
    static constexpr Masks m = masksOf(R);
    recolourPixels(picture, size, [](PixelColour c) {
        return static_cast<PixelColour>(reduce(static_cast<std::uint32_t>(c), m));
    });
}

// How many pixels from the start the 32768 reduction would leave as they
// are, a run of 256 at a time: such pixels are only read, not written again.
std::size_t alreadyReduced(const std::uint32_t* pixels, std::size_t count) {
    constexpr std::size_t Run = 256;
    std::size_t i = 0;
    for (; i + Run <= count; i += Run) {
        std::uint32_t lowBits = 0;
        for (std::size_t j = i; j < i + Run; ++j) lowBits |= pixels[j] & 0x070707u;
        if (lowBits != 0) break;
    }
    return i;
}

template <Reduction R>
void reduceAll(std::uint32_t* pixels, std::size_t count) {
    static constexpr Masks m = masksOf(R);
    // A picture of 5-bit channels already is not rewritten by the 32768
    // reduction: it fills no bits, so clear pixels and such colours stay.
    std::size_t i = R == Reduction::To32768 ? alreadyReduced(pixels, count) : 0;
    for (; i < count; ++i) pixels[i] = reduce(pixels[i], m);
}

}  // namespace

PixelColour reducedColour(PixelColour c, Reduction reduction) {
    return static_cast<PixelColour>(reduce(static_cast<std::uint32_t>(c), masksOf(reduction)));
}

void reduceColours(WorkingPicture& picture, const PictureSize& size, Reduction reduction) {
    switch (reduction) {
        case Reduction::To32768:
            return reduceScan<Reduction::To32768>(picture, size);
        case Reduction::To4096:
            return reduceScan<Reduction::To4096>(picture, size);
        case Reduction::To512:
            return reduceScan<Reduction::To512>(picture, size);
        case Reduction::To64:
            return reduceScan<Reduction::To64>(picture, size);
    }
}

void reducePixels(std::uint32_t* pixels, std::size_t count, Reduction reduction) {
    switch (reduction) {
        case Reduction::To32768:
            return reduceAll<Reduction::To32768>(pixels, count);
        case Reduction::To4096:
            return reduceAll<Reduction::To4096>(pixels, count);
        case Reduction::To512:
            return reduceAll<Reduction::To512>(pixels, count);
        case Reduction::To64:
            return reduceAll<Reduction::To64>(pixels, count);
    }
}

}  // namespace quintarel
