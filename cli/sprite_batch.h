#pragma once
// A listing command over its pictures as shaped: each picture loaded once,
// widened with --pad, and with --tile cut into cells that are listed as
// pictures of their own (DIR/NAME-INDEX.txt, or one after another on one
// output). Cells of a sheet run in parallel like a batch. With --unique (or
// --map) the cells of every sheet become tiles in the order each first
// appears, listed once each (DIR/NAME-TILE.txt, NAME the sheet it first
// appears in), and each sheet's map says which tile goes where. With --banks
// the tiles' colours are packed into sub-palettes first: each tile is listed
// within its bank, and the map gives each cell's bank and the bank table.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_outputs.h"
#include "listing_target.h"
#include "messages.h"
#include "picture_frames.h"
#include "row_source.h"
#include "sprite_shape.h"
#include "tile_grid.h"
#include "working_picture.h"

namespace quintarel::cli {

// Loads a picture as the command reads it. Throws PlatformError.
using LoadPicture = std::function<WorkingPicture(const std::string& path)>;
// Lists a picture into `target`; returns the failure text of a check, or
// throws PlatformError. `name` is the picture's, or its cell's (cellName).
// Called from several threads at once.
using ListPicture = std::function<std::optional<std::string>(
    const std::string& name, const WorkingPicture& picture, const ListingTarget& target)>;

// A picture listed straight from its file's rows, without the whole picture:
// `open` gives its rows, or none when it must be loaded whole (it throws
// what the load would); `list` lists them as ListPicture lists a picture.
struct StreamedListing {
    std::function<std::unique_ptr<RowSource>(const std::string& path)> open;
    std::function<std::optional<std::string>(const std::string& name, RowSource& rows,
                                             const ListingTarget& target)>
        list;
};

// An animation's frames as the command reads them: `open` gives a file's
// frames (none for a kind of one picture; asked only of names that
// mayHoldFrames), each made ready by `ready` as the load makes a picture
// ready (its reductions).
struct FrameReading {
    std::function<std::unique_ptr<FrameSource>(const std::string& path)> open;
    AlphaRule transparentAs;
    std::function<WorkingPicture(WorkingPicture)> ready;
};

struct ShapedBatch {
    const std::vector<std::string>& pictures;
    const BatchOutputs& outputs;
    const SpriteShape& shape;
    const std::vector<std::string>& inputs;  // every file read, never written over
    messages::Language language;
    FrameReading frames = {};  // an animation's frames are listed one by one (DIR/NAME-INDEX)
    // With --unique: a cell as its listing sees it (reduced, moved to the
    // palette, as colour words), so that cells that list alike are one tile.
    // None: the cell as shaped.
    std::function<WorkingPicture(WorkingPicture)> listedForm = {};
    bool hexadecimal = true;  // the map's numbers, as the listings'
    // With --banks: a tile listed numbered within its bank (the bank's
    // colours in slot order), and a colour's word in the map's bank table.
    std::function<std::optional<std::string>(const std::string& name, const WorkingPicture& picture,
                                             const std::vector<PixelColour>& bank,
                                             const ListingTarget& target)>
        listInBank = {};
    std::function<std::int32_t(PixelColour)> colourWord = {};
};

// Returns the exit status: 1 when any picture or cell failed, else 0. The
// caller refuses outputs over inputs first; cells are checked here, sheet
// by sheet, once their names are known. A picture neither cut nor padded
// is listed from its rows where `streamed` can take it.
int runShapedBatch(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                   std::ostream& out, std::ostream& err, const StreamedListing& streamed = {});

// How a sheet falls into cells. Notes leftover pixels on `err` under
// `name`; throws PlatformError when not one cell fits (or for an icon or
// metafile, which has none).
TileLayout sheetLayout(const WorkingPicture& sheet, const SpriteShape& shape,
                       const std::string& name, messages::Language language, std::ostream& err);

// Whether a cell is listed: every one, or with skipEmpty one with something drawn.
bool cellListed(const WorkingPicture& sheet, const SpriteShape& shape, const TileLayout& layout,
                std::int64_t cell);

// The cells of a sheet that are listed, as sheetLayout and cellListed say.
std::vector<std::int64_t> cellsToList(const WorkingPicture& sheet, const SpriteShape& shape,
                                      const std::string& name, messages::Language language,
                                      std::ostream& err);

// The name a frame's messages give: "walk.gif, frame 3".
std::string frameName(const std::string& animation, std::int64_t index,
                      messages::Language language);

// The name a cell's messages give: "sheet.png, cell 3".
std::string cellName(const std::string& sheet, std::int64_t index, messages::Language language);

}  // namespace quintarel::cli
