// Fuzz target for the animated PNG reader and its frames. The first byte picks
// what a transparent pixel reads as (its value modulo 4: stored, white, black,
// clear); the rest is the file, every frame of which is composed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "apng_frames.h"
#include "platform_error.h"

namespace {

constexpr quintarel::TransparentAs ByFirstByte[] = {
    quintarel::TransparentAs::Stored, quintarel::TransparentAs::White,
    quintarel::TransparentAs::Black, quintarel::TransparentAs::Clear};

quintarel::ReadBytes fromMemory(const std::uint8_t* data, std::size_t size) {
    return [data, size, at = std::size_t{0}](std::uint8_t* into, std::size_t want) mutable {
        const std::size_t count = std::min(want, size - at);
        if (count) std::memcpy(into, data + at, count);
        at += count;
        return count;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const quintarel::AlphaRule rule = ByFirstByte[data[0] % 4];
    try {
        const auto frames = quintarel::openApng(fromMemory(data + 1, size - 1));
        if (!frames) return 0;  // a still PNG: the PNG reader's own fuzzer takes it
        // As for the PNG reader: a few bytes can claim a screen the sanitizers'
        // build would take seconds to fill; the limits have tests of their own.
        if (std::int64_t{frames->width()} * frames->height() > (std::int64_t{1} << 22)) return 0;
        quintarel::WorkingPicture frame;
        quintarel::FrameFacts facts;
        while (frames->next(&frame, rule, facts)) {
            // Every frame is the screen's size, each pixel a colour or ClearPixel.
            if (frame.width() != frames->width() || frame.height() != frames->height())
                std::abort();
            const std::size_t count =
                static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height());
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t pixel = frame.pixelData()[i];
                if ((pixel >> 24) != 0 &&
                    pixel != static_cast<std::uint32_t>(quintarel::ClearPixel))
                    std::abort();
            }
        }
    } catch (const quintarel::PlatformError&) {
        // Every bad file ends here, with one of the PNG or APNG messages.
    }
    return 0;
}
