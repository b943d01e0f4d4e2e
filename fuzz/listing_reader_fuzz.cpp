// Fuzz target for the listing reader: any bytes, as a file or standard input
// gives them, either read as a listing or fail with a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "listing_reader.h"
#include "platform_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const quintarel::ListingPicture listing = quintarel::readListing(bytes);
        const quintarel::WorkingPicture& picture = listing.picture;
        if (picture.kind() != quintarel::PictureKind::Bitmap) std::abort();
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        // Every pixel was listed, so the size cannot pass the bytes that list it.
        if (count == 0 || count > size) std::abort();
        if (!listing.transparent.empty() &&
            (!listing.sprite || listing.transparent.size() != count))
            std::abort();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = picture.pixelData()[i];
            if ((p & 0xFF070707u) != 0) std::abort();  // 5 bits per channel, widened by 8
        }
    } catch (const quintarel::PlatformError&) {
        // Every listing that cannot be read back ends here, with its message.
    }
    return 0;
}
