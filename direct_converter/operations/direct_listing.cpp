/*
 * Checks a picture's width against the sprite rule, and lists the picture pixel by pixel through a
 * LineSink, with a packer laying the colour words out in data lines.
 */
#include "direct_listing.h"

#include <string>

#include "data_line_packer.h"
#include "listing_vocabulary.h"
#include "number_text.h"
#include "pixel_scan.h"

namespace quintarel {

DirectCheck checkDirectListing(const PictureSize& size, const ListingOptions& options) {
    return spriteWidthFits(size, options) ? DirectCheck::Ok : DirectCheck::Size;
}

void writeDirectListing(const WorkingPicture& picture, const PictureSize& size,
                        const ListingOptions& options, LineSink& sink) {
    DataLinePacker packer(sink, options.hexadecimal);
    packer.startSection();
    // The size line, DataPrefix then width and height, is written before any pixel word reaches
    // the packer.
    sink.replaceAll(std::string(DataPrefix) + std::to_string(size.PictureWidth) + "," +
                    std::to_string(size.PictureHeight));

    scanPixels(picture, size, [&](PixelColour c, bool last) {
        // scanPixels flags the final pixel, and that flag goes to the packer with its word.
        packer.add(static_cast<std::int32_t>(makeColourWord(c, options)), ColourWordDigits, last);
    });
}

}  // namespace quintarel
