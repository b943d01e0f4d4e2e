/*
 * Checks a picture's size against the listing options and writes its direct listing: a size line,
 * then one colour word per pixel, row by row, packed into Data lines. A bitmap that the scan
 * covers is read straight from its buffer. Anything else goes through readPixel, which is where
 * icons and metafiles can throw.
 */
#include "direct_listing.h"

#include <string>

#include "data_line_packer.h"
#include "number_text.h"

namespace quintarel {

DirectCheck checkDirectListing(const PictureSize& size, const ListingOptions& options) {
    return spriteWidthFits(size, options) ? DirectCheck::Ok : DirectCheck::Size;
}

void writeDirectListing(const WorkingPicture& picture, const PictureSize& size,
                        const ListingOptions& options, LineSink& sink) {
    DataLinePacker packer(sink, options.hexadecimal);
    packer.startSection();
    sink.replaceAll("Data " + std::to_string(size.PictureWidth) + "," +
                    std::to_string(size.PictureHeight));

    const std::int32_t width = size.PictureWidth;
    const std::int32_t height = size.PictureHeight;
    const auto word = [&](PixelColour c) {
        return static_cast<std::int32_t>(makeColourWord(c, options));
    };
    if (scanCoversBitmap(picture, size)) {
        // The same scan, straight over the buffer.
        const std::uint32_t* pixel = picture.pixelData();
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // Every word but the last is added with last=false, so the packer closes the final line
        // only once; an empty picture adds nothing.
        for (std::size_t i = 0; i + 1 < count; ++i)
            packer.add(word(static_cast<PixelColour>(pixel[i])), ColourWordDigits, false);
        if (count > 0)
            packer.add(word(static_cast<PixelColour>(pixel[count - 1])), ColourWordDigits, true);
        return;
    }
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column) {
            // Only the bottom-right pixel closes the listing.
            const bool last = column == width - 1 && row == height - 1;
            packer.add(word(picture.readPixel(column, row)), ColourWordDigits, last);
        }
}

}  // namespace quintarel
