#pragma once
// The command line's words, parsed into one request.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch_outputs.h"
#include "colour_reduction.h"
#include "colour_word.h"
#include "messages.h"
#include "png_reader.h"
#include "quantize.h"
#include "sprite_shape.h"

namespace quintarel::cli {

// --colours, --dither and --reduce auto: how many colours a picture may keep.
struct ColourBudget {
    std::optional<int> colours;  // at most this many, the transparent slot not counted
    quantize::Dither dither = quantize::Dither::None;
    bool reduceAuto = false;  // the first reduction at which it fits, in place of --reduce
};

struct DirectRequest {
    ListingOptions options;
    SpriteShape shape;
    BatchOutputs outputs;
    std::vector<std::string> pictures;
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct IndexedRequest {
    ListingOptions options;
    std::vector<Reduction> reductions;  // applied in this order
    std::string addendText = "0";
    std::optional<std::string> palette;     // a palette file, or the picture whose census is fixed
    std::optional<std::int32_t> clearSlot;  // the palette file's transparent slot, from 1
    bool ownPalette = false;  // each palette picture numbered against its own stored table
    bool nearest = false;     // colours not in the palette become its nearest colour
    bool quiet = false;       // no notes on the error stream
    ColourBudget budget;
    SpriteShape shape;
    BatchOutputs outputs;
    std::vector<std::string> pictures;
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct ExportRequest {
    std::vector<Reduction> reductions;
    std::string picture;
    std::string output;  // PNG when it ends ".png", else BMP; "-" for standard output
    std::optional<std::int64_t> frame;      // of an animation; else its first (or only) picture
    std::optional<std::string> palette;     // every colour must be in it, or become its nearest
    std::optional<std::int32_t> clearSlot;  // the palette file's transparent slot, from 1
    bool nearest = false;
    bool quiet = false;
    ColourBudget budget;
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct PaletteRequest {
    std::vector<Reduction> reductions;
    std::vector<std::string> pictures;      // or palette files; their colours in this order
    std::optional<std::string> output;      // by extension; a GIMP palette on standard output
    SpriteShape shape;                      // with tiles: one census over every cell in order
    std::optional<std::int32_t> clearSlot;  // the palette files' transparent slot, from 1
    bool ownPalette = false;                // a picture's stored table rather than its census
    ColourBudget budget;                    // over all the pictures together; no dithering
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

// A listing read back into a picture: .bmp, or .png (which keeps transparency).
enum class PictureFormat { Bmp, Png };
struct DecodeRequest {
    std::string listing;  // "-" for standard input
    std::string output;
    PictureFormat format = PictureFormat::Bmp;
    bool transparent = false;  // sprite data's colour word 0 as a transparent pixel
    // With a tile map: the sheet rebuilt from the map and the tiles' listings
    // (in tile order; several in a file one after another), not `listing`.
    std::optional<std::string> map;
    std::vector<std::string> tiles;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

struct InfoRequest {
    std::vector<std::string> pictures;
    SpriteShape shape;  // with tiles: the grid, and the colours of every cell together
    AlphaRule transparentAs = TransparentAs::Stored;
    messages::Language language = messages::Language::Japanese;  // of the messages
};

// --help, --version, or a usage error: text to print and the exit status.
struct Message {
    std::string text;
    int status;
};

using Request = std::variant<DirectRequest, IndexedRequest, ExportRequest, InfoRequest,
                             PaletteRequest, DecodeRequest, Message>;

// Usage errors and help are given in `language`, which the request carries on.
Request parseCommandLine(const std::vector<std::string>& arguments,
                         messages::Language language = messages::Language::Japanese);

}  // namespace quintarel::cli
