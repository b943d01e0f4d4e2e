#pragma once
// What the command line says about pictures and a shared palette: the
// colours a picture has that the palette lacks, and how many pixels
// --nearest moved.

#include <optional>
#include <string>
#include <vector>

#include "cli_messages.h"
#include "messages.h"
#include "missing_colours.h"
#include "nearest_colour.h"

namespace quintarel::cli {

// How many of the missing colours are listed one by one.
inline constexpr std::size_t ListedMissingColours = 8;

// The fixed-palette failure text, the number of missing colours, then a
// line for each of the first 8 and one for how many more there are.
std::string missingColoursMessage(const std::vector<MissingColour>& missing,
                                  messages::Language language);

// The failure of a picture that has transparent pixels against a palette
// without the transparent slot (ClearPixel): where the first is and how to
// mend the palette. None when the palette has the slot or the picture no
// such pixel. Throws PlatformError for an icon or metafile.
std::optional<std::string> clearSlotFault(const WorkingPicture& picture, const PictureSize& size,
                                          const std::vector<PixelColour>& palette,
                                          messages::Language language);

// The note for a picture whose colours --nearest moved.
std::string movedNote(const Moved& moved, messages::Language language);

}  // namespace quintarel::cli
