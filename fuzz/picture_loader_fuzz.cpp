// Fuzz target for the picture readers. The first byte picks the file kind
// (bmp, ico, emf, wmf); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "listing_round_trip.h"
#include "picture_loader.h"

namespace {

constexpr quintarel::PictureKind KindByFirstByte[] = {
    quintarel::PictureKind::Bitmap, quintarel::PictureKind::Icon, quintarel::PictureKind::Metafile,
    quintarel::PictureKind::Metafile};

// The same file must give the same pixels, each with its top byte clear.
void checkBitmap(const quintarel::WorkingPicture& picture, std::span<const std::uint8_t> file) {
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    const quintarel::WorkingPicture again =
        quintarel::decodePicture(quintarel::PictureKind::Bitmap, file);
    const std::uint32_t* a = picture.pixelData();
    const std::uint32_t* b = again.pixelData();
    for (std::size_t i = 0; i < count; ++i)
        if (a[i] != b[i] || (a[i] >> 24) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const quintarel::PictureKind kind = KindByFirstByte[data[0] % 4];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    try {
        const quintarel::WorkingPicture picture = quintarel::decodePicture(kind, file);
        if (picture.kind() != kind) std::abort();
        if (kind == quintarel::PictureKind::Bitmap) checkBitmap(picture, file);
        quintarel::fuzzing::checkListingRoundTrip(picture);
    } catch (const quintarel::PlatformError&) {
        // Every bad file ends here, with one of the load messages.
    }
    return 0;
}
