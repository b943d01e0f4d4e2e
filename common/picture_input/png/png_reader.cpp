#include "png_reader.h"

#include <cstring>
#include <new>
#include <vector>

#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"
#include "png_decoder.h"

namespace quintarel {

namespace {

WorkingPicture readPngPixels(const ReadBytes& read, AlphaRule transparentAs) {
    png::Decoder png(read);
    const std::size_t width = png.width();
    const std::size_t height = png.height();

    // Rows are decoded straight into the pixels, four bytes each. Memory is
    // only reserved up front; a file that claims a large picture and ends
    // early takes no more than the rows it held. Interlaced pictures need
    // every row from the first pass on.
    PixelBuffer pixels;
    {
        const LazyCommit untilWritten;
        reserveLarge(pixels, width * height);
    }
    const auto rowAt = [&](std::size_t row) {
        return reinterpret_cast<std::uint8_t*>(pixels.data() + row * width);
    };
    if (!png.interlaced()) {
        for (std::size_t row = 0; row < height; ++row) {
            pixels.resize(pixels.size() + width);
            png.readRow(rowAt(row));
        }
    } else {
        pixels.resize(width * height);
        std::vector<std::uint8_t*> rows(height);
        for (std::size_t row = 0; row < height; ++row) rows[row] = rowAt(row);
        png.readImage(rows.data());
    }
    png.finish();
    png::finishPixels(pixels.data(), pixels.size(), transparentAs);
    return WorkingPicture::bitmap(static_cast<std::int32_t>(width),
                                  static_cast<std::int32_t>(height), std::move(pixels));
}

}  // namespace

WorkingPicture readPng(const ReadBytes& read, AlphaRule transparentAs) {
    // The pixels or the held file not given is the same failure as libpng
    // not given its row buffer.
    try {
        return readPngPixels(read, transparentAs);
    } catch (const std::bad_alloc&) {
        throw PlatformError(messages::OutOfMemory);
    }
}

WorkingPicture decodePng(std::span<const std::uint8_t> file, AlphaRule transparentAs) {
    std::size_t at = 0;
    const ReadBytes fromMemory = [&](std::uint8_t* into, std::size_t size) {
        const std::size_t count = std::min(size, file.size() - at);
        if (count) std::memcpy(into, file.data() + at, count);
        at += count;
        return count;
    };
    return readPng(fromMemory, transparentAs);
}

}  // namespace quintarel
