// Fuzz target for the PNG reader. The first byte picks what a transparent
// pixel reads as (its value modulo 3: stored, white, black); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "png_reader.h"

namespace {

constexpr quintarel::TransparentAs ByFirstByte[] = {quintarel::TransparentAs::Stored,
                                                    quintarel::TransparentAs::White,
                                                    quintarel::TransparentAs::Black};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const quintarel::TransparentAs transparentAs = ByFirstByte[data[0] % 3];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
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
