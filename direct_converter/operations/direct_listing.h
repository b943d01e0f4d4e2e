#pragma once
// Calbrey's listing: a size line, then every pixel as its colour word.

#include "colour_word.h"
#include "line_sink.h"
#include "working_picture.h"

namespace quintarel {

enum class DirectCheck { Ok, Size };

// Sprite data needs a width that is a multiple of 8.
DirectCheck checkDirectListing(const PictureSize& size, const ListingOptions& options);

// Writes "Data W,H" and the pixels' colour words into the sink (which the
// window has emptied). Throws PlatformError for an icon or metafile after the
// size line, or when the sink is full.
void writeDirectListing(const WorkingPicture& picture, const PictureSize& size,
                        const ListingOptions& options, LineSink& sink);

}  // namespace quintarel
