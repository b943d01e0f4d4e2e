#pragma once
// Where a colour table comes from: a picture's census, as the indexed command
// takes it, or a palette file's colours in file order. Either way the
// reductions of the command line are applied first.

#include <optional>
#include <string>
#include <vector>

#include "colour_census.h"
#include "colour_reduction.h"
#include "messages.h"
#include "png_reader.h"

namespace quintarel::cli {

struct TableSource {
    std::vector<Reduction> reductions;
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;
};

// Fills ColourTable and ColourCount from `from` (a palette file by its
// extension, else a picture). Returns the failure text of a census that
// overflowed; throws PlatformError when `from` cannot be read.
std::optional<std::string> takeTable(const std::string& from, const TableSource& source,
                                     ColourTables& tables);

// The census of a picture already loaded and reduced; the failure text on overflow.
std::optional<std::string> takeTableOfPicture(const WorkingPicture& picture,
                                              messages::Language language, ColourTables& tables);

// Slots 1 to ColourCount.
std::vector<PixelColour> tableColours(const ColourTables& tables);

}  // namespace quintarel::cli
