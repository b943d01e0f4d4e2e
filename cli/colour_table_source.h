#pragma once
// Where a shared palette comes from: pictures' censuses, one after another,
// or palette files' colours in file order. Either way the reductions of the
// command line are applied first, and a colour met again is left out, but
// for a first palette file of at most 256 entries: a slot layout, kept slot
// for slot, repeats included.

#include <functional>
#include <optional>
#include <string>
#include <variant>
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
    // The slot (from 1) of every palette file read that is transparent
    // (--clear-slot): what a .pal or .hex cannot name.
    std::optional<std::int32_t> clearSlot;
    // A picture's colours are its stored colour table (--own-palette), not its census.
    bool ownPalette = false;
    // What a picture becomes before its census (a sheet's cells stacked
    // with --tile); none: the picture as loaded and reduced.
    std::function<WorkingPicture(const WorkingPicture& picture, const std::string& name)> shape;
};

// A palette that could not be taken: which input, and why.
struct PaletteFailure {
    std::string input;
    std::string message;
};

// The colours of every input in order (a palette file by its extension,
// else a picture): the first input's as `palette` of it alone gives them,
// then each further one's new colours. More than 256 fails, naming the
// input (and for a picture the place of the 257th colour), as does an
// input that cannot be read.
std::variant<std::vector<PixelColour>, PaletteFailure> takePalette(
    const std::vector<std::string>& inputs, const TableSource& source);

// A palette picture's own stored table in its order, every entry as the
// rule reads a pixel of it (under `clear` an entry whose alpha is under the
// cut is the transparent slot), then reduced. Throws PlatformError
// (NoStoredPalette) for a picture that stores none.
std::vector<PixelColour> ownTable(const std::string& picture, const TableSource& source);

// The census of a picture already loaded and reduced; the failure text on overflow.
std::optional<std::string> takeTableOfPicture(const WorkingPicture& picture,
                                              messages::Language language, ColourTables& tables);

}  // namespace quintarel::cli
