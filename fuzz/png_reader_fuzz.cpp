// Fuzz target for the PNG reader. The first byte picks what a transparent
// pixel reads as (its value modulo 3: stored, white, black); the rest is the file.
// A file whose header claims more than a few million pixels is passed over:
// a few bytes of compressed rows can claim a picture that takes the
// sanitizers' build many seconds to fill, which a fuzzer's run takes for a
// hang. The reader's own limits are checked by its tests.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "png_reader.h"

namespace {

constexpr std::uint64_t MaxClaimedPixels = std::uint64_t{1} << 22;

std::uint64_t bigEndian32(const std::uint8_t* at) {
    return std::uint64_t{at[0]} << 24 | std::uint64_t{at[1]} << 16 | std::uint64_t{at[2]} << 8 |
           at[3];
}

// The pixels the IHDR chunk, the first after the signature, claims; 0 without one.
std::uint64_t claimedPixels(std::span<const std::uint8_t> file) {
    constexpr std::size_t Ihdr = 8 + 4;  // after the signature and the chunk's length
    if (file.size() < Ihdr + 12 || file[Ihdr] != 'I' || file[Ihdr + 1] != 'H' ||
        file[Ihdr + 2] != 'D' || file[Ihdr + 3] != 'R')
        return 0;
    return bigEndian32(file.data() + Ihdr + 4) * bigEndian32(file.data() + Ihdr + 8);
}

constexpr quintarel::TransparentAs ByFirstByte[] = {quintarel::TransparentAs::Stored,
                                                    quintarel::TransparentAs::White,
                                                    quintarel::TransparentAs::Black};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const quintarel::TransparentAs transparentAs = ByFirstByte[data[0] % 3];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    if (claimedPixels(file) > MaxClaimedPixels) return 0;
    try {
        const quintarel::WorkingPicture picture = quintarel::decodePng(file, transparentAs);
        // The same file gives the same pixels, each with its top byte clear.
        const quintarel::WorkingPicture again = quintarel::decodePng(file, transparentAs);
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        if (picture.kind() != quintarel::PictureKind::Bitmap || count == 0) std::abort();
        for (std::size_t i = 0; i < count; ++i)
            if (picture.pixelData()[i] != again.pixelData()[i] || (picture.pixelData()[i] >> 24))
                std::abort();
    } catch (const quintarel::PlatformError&) {
        // Every bad file ends here, with one of the PNG messages.
    }
    return 0;
}
