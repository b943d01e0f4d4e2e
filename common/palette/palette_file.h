#pragma once
// Palette files: a GIMP palette (.gpl), a JASC-PAL file (.pal) or one
// RRGGBB line per colour (.hex). Colours are PixelColours, in file order.
// Lines may end in LF, CR LF or a CR alone, and a UTF-8 byte order mark may
// come first.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "working_picture.h"

namespace quintarel {

enum class PaletteFormat { Gimp, Jasc, Hex };

// A palette file can hold at most this many entries; repeats and colours
// that the reductions make equal are merged later, when it becomes a table.
inline constexpr std::size_t MaxPaletteColours = 65536;

// By the file name's extension, in any case; other names are no palette file.
std::optional<PaletteFormat> paletteFormatFor(std::string_view fileName);

// The extensions paletteFormatFor takes, as a message lists them.
std::string_view paletteExtensionsShown();

// The file's text. `name` is the GIMP palette's name line.
std::string paletteText(PaletteFormat format, const std::vector<PixelColour>& colours,
                        std::string_view name);

// Reads 1 to 65536 colours. Throws PlatformError naming the line that is wrong:
// a missing heading, a line that is not a colour, a 65537th colour, a JASC
// count that differs from the lines; or PaletteNoColours (an empty file too).
std::vector<PixelColour> readPalette(PaletteFormat format, std::istream& in);

// The same from a file, chosen by its extension. Throws PlatformError
// (CannotOpen when it cannot be read).
std::vector<PixelColour> loadPaletteFile(const std::string& fileName);

}  // namespace quintarel
