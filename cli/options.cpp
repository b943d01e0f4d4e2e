/*
 * Turns the words after the program name into a Request. The first word picks an entry from a
 * static command table. splitWords then sorts the rest by that command's grammar into flags,
 * valued options and operands. transparentAs and the command's build function read those Words
 * into a typed request, or into a usage Message with status 2; help and the version come back as
 * Messages with status 0. parseCommandLine then stamps the language and the shared transparency
 * rule onto the request. Last, it refuses combinations that only show once the whole request is
 * known.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "addend_text.h"
#include "cli_messages.h"
#include "help_text.h"
#include "messages.h"
#include "native_path.h"
#include "output_name.h"
#include "picture_formats.h"
#include "quintarel_version.h"
#include "tile_set.h"

namespace quintarel::cli {

namespace {

// Adjacent string literals join at compile time, so the version macro must expand to a literal;
// --version prints this with a newline.
constexpr std::string_view Version = "quintarel " QUINTAREL_VERSION;

using messages::Language;

// Every rejection in this file comes through here: the description is framed in the localized
// usage-error text and paired with status 2.
Message usageError(Language language, std::string_view what) {
    return {messages::format(messages::UsageError.in(language), what), 2};
}

// The localized text gets its one argument, usually the offending word or option, before being
// framed as a usage error.
Message usageError(Language language, messages::Text what, std::string_view argument = {}) {
    return usageError(language, messages::format(what.in(language), argument));
}

// Help is a Message too, with status 0, so callers print it like any other outcome.
Message help(Language language) { return {std::string(HelpText.in(language)), 0}; }

// What one command accepts: options that stand alone, options that take a value.
struct Grammar {
    // Matched as whole words only. A word listed both here and in valued would be taken as a flag,
    // because flags are tested first.
    std::vector<std::string_view> flags;
    // Each takes the next argument as its value whatever it looks like, even one starting with
    // '-'.
    std::vector<std::string_view> valued;
};

// The sorted arguments, with the language kept for errors raised while the command's parser reads
// them.
struct Words {
    Language language;
    // The transparent comparator lets string_view lookups work without building a string; giving a
    // flag twice is the same as giving it once.
    std::set<std::string, std::less<>> flags;
    std::map<std::string, std::vector<std::string>, std::less<>> values;  // in the order given
    std::vector<std::string> operands;

    bool has(std::string_view flag) const { return flags.contains(flag); }
    // The final value of a repeated option wins. A key only exists after splitWords pushed a value
    // into it, so back() always has an element.
    std::optional<std::string> last(std::string_view option) const {
        const auto it = values.find(option);
        if (it == values.end()) return std::nullopt;
        return it->second.back();
    }
    // A copy of every value in the order given, or an empty list when the option never appeared.
    std::vector<std::string> all(std::string_view option) const {
        const auto it = values.find(option);
        return it == values.end() ? std::vector<std::string>{} : it->second;
    }
};

// Reads the arguments once, left to right, and stops at the first help or error. Example: with -o
// valued, {"-o","x.txt","a.png"} gives values["-o"] = {"x.txt"} and operands {"a.png"}.
std::variant<Words, Message> splitWords(const std::vector<std::string>& arguments,
                                        const Grammar& grammar, Language language) {
    const auto among = [](const std::vector<std::string_view>& list, std::string_view word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    Words words{language, {}, {}, {}};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A word of one character is an operand, so a lone "-" (standard input) never counts as an
        // option; so is any word once "--" has been seen.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            words.operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            // Help wins over an error in a later word but not over an unknown option before it,
            // since the loop returns at whichever comes first.
            return help(language);
        } else if (among(grammar.flags, word)) {
            words.flags.insert(word);
        } else if (among(grammar.valued, word)) {
            if (i + 1 == arguments.size()) return usageError(language, messages::NeedsValue, word);
            // The pre-increment consumes the value so it is never read again as an option or
            // operand.
            words.values[word].push_back(arguments[++i]);
        } else {
            return usageError(language, messages::UnknownOption, word);
        }
    }
    return words;
}

// Flags every listing command accepts; withListingFlags appends them to a command's own flags.
constexpr std::string_view ListingFlags[] = {"--decimal", "--no-sprite", "--white-transparent",
                                             "--black-transparent"};

// Hexadecimal output and sprite data are on unless turned off; both transparency flags are off
// unless given.
std::variant<ListingOptions, Message> listingOptions(const Words& words) {
    ListingOptions options;
    options.hexadecimal = !words.has("--decimal");
    options.sprite = !words.has("--no-sprite");
    options.whiteTransparent = words.has("--white-transparent");
    options.blackTransparent = words.has("--black-transparent");
    // The windows keep both transparency boxes off while sprite is off.
    if (!options.sprite && (options.whiteTransparent || options.blackTransparent))
        return usageError(words.language, messages::TransparentNeedsSprite);
    return options;
}

// "--reduce" values in order; "none" adds nothing. Absent, `fallback`.
std::variant<std::vector<Reduction>, Message> reductions(const Words& words,
                                                         std::vector<Reduction> fallback) {
    // Values are checked in order and the first unknown one stops with an error. "auto" passes
    // here and is checked by colourBudget. Example: "--reduce 4096 --reduce none" gives {To4096},
    // and "--reduce none" alone gives an empty list, not the fallback.
    const auto given = words.all("--reduce");
    if (given.empty()) return fallback;
    std::vector<Reduction> out;
    for (const auto& value : given) {
        if (value == "32768")
            out.push_back(Reduction::To32768);
        else if (value == "4096")
            out.push_back(Reduction::To4096);
        else if (value == "512")
            out.push_back(Reduction::To512);
        else if (value == "64")
            out.push_back(Reduction::To64);
        else if (value != "none" && value != "auto")
            return usageError(words.language, messages::BadReduce, value);
    }
    return out;
}

// A whole number from `low` to `high`, the whole word; else none.
std::optional<std::int32_t> numberIn(std::string_view word, std::int32_t low, std::int32_t high) {
    // At most nine digits keeps the value below 10^9, inside int32, so the running total cannot
    // overflow. A sign, a space or an empty word is refused. Example: "0256" reads as 256, which a
    // high of 255 then refuses.
    if (word.empty() || word.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// "--colours N", "--dither none|ordered|diffusion" (with --colours) and
// "--reduce auto", which stands alone.
std::variant<ColourBudget, Message> colourBudget(const Words& words) {
    ColourBudget budget;
    if (const auto given = words.last("--colours")) {
        // Only the last --colours counts, and it must be 1 to 256.
        budget.colours = numberIn(*given, 1, 256);
        if (!budget.colours) return usageError(words.language, messages::BadColours, *given);
    }
    if (const auto given = words.last("--dither")) {
        if (*given == "ordered")
            budget.dither = quantize::Dither::Ordered;
        else if (*given == "diffusion")
            budget.dither = quantize::Dither::Diffusion;
        else if (*given != "none")
            return usageError(words.language, messages::BadDither, *given);
        // Checked after the dither value, so a bad value is reported before a missing --colours;
        // even "--dither none" needs --colours.
        if (!budget.colours) return usageError(words.language, messages::DitherNeedsColours);
    }
    const auto steps = words.all("--reduce");
    // "auto" must be the only --reduce given: "--reduce auto --reduce 512" is refused, while
    // "--reduce auto" twice is refused as well.
    budget.reduceAuto = std::find(steps.begin(), steps.end(), "auto") != steps.end();
    if (budget.reduceAuto && steps.size() > 1)
        return usageError(words.language, messages::ReduceAutoAlone);
    return budget;
}

template <typename Request>
std::optional<Message> budgetOf(const Words& words, Request& request) {
    // Works on any request type with budget and reductions fields. With auto, the reductions
    // already stored are cleared, so callers set reductions before calling this.
    auto budget = colourBudget(words);
    if (const auto* message = std::get_if<Message>(&budget)) return *message;
    request.budget = std::get<ColourBudget>(budget);
    if (request.budget.reduceAuto) request.reductions.clear();
    return std::nullopt;
}

// "--transparent-as white|black|clear": what a transparent pixel reads as;
// "--alpha-cut N": the alpha below which a pixel is transparent.
std::variant<AlphaRule, Message> transparentAs(const Words& words) {
    AlphaRule rule;
    // Without the option the AlphaRule's defaults stand; so does the cut when --alpha-cut is
    // absent.
    if (const auto given = words.last("--transparent-as")) {
        if (*given == "white")
            rule.as = TransparentAs::White;
        else if (*given == "black")
            rule.as = TransparentAs::Black;
        else if (*given == "clear")
            rule.as = TransparentAs::Clear;
        else
            return usageError(words.language, messages::BadTransparentAs, *given);
    }
    if (const auto cut = words.last("--alpha-cut")) {
        const auto value = numberIn(*cut, 1, 255);
        if (!value) return usageError(words.language, messages::BadAlphaCut, *cut);
        rule.alphaCut = static_cast<std::uint8_t>(*value);
    }
    // "--transparent-colour RRGGBB" (repeatable) and "--matte RRGGBB".
    const auto colour = [](std::string_view word) -> std::optional<std::uint32_t> {
        // Exactly six hex digits are required, so stoul sees no sign, prefix or excess digits and
        // cannot throw or overflow.
        if (word.size() != 6 || !std::all_of(word.begin(), word.end(),
                                             [](unsigned char c) { return std::isxdigit(c) != 0; }))
            return std::nullopt;
        const auto value = static_cast<std::uint32_t>(std::stoul(std::string(word), nullptr, 16));
        // The first and third bytes swap. Example: "FF8000" is 0xFF8000; 0xFF, plus 0x8000, plus 0
        // gives 0x0080FF.
        return (value >> 16) | (value & 0xFF00) | (value & 0xFF) << 16;  // to 0x00BBGGRR
    };
    const auto keys = words.all("--transparent-colour");
    // The count is checked before any key is stored, which keeps keyCount within MaxKeys for the
    // writes below.
    if (keys.size() > AlphaRule::MaxKeys) return usageError(words.language, messages::TooManyKeys);
    for (const std::string& key : keys) {
        const auto value = colour(key);
        if (!value)
            return usageError(words.language, messages::BadColourValue, "--transparent-colour");
        // Keys are stored in the order given; the first malformed one stops the run and names the
        // option rather than the value.
        rule.keys[rule.keyCount++] = *value;
    }
    if (const auto matte = words.last("--matte")) {
        // A bad matte sets rule.matte to none before the error is returned.
        rule.matte = colour(*matte);
        if (!rule.matte) return usageError(words.language, messages::BadColourValue, "--matte");
    }
    return rule;
}

// "--clear-slot N": the slot of a palette file read that is transparent.
std::optional<Message> clearSlotOf(const Words& words, std::optional<std::int32_t>& slot) {
    // Slots count from 1 up to 65536; when the option is absent, the caller's slot is left as it
    // was.
    const auto given = words.last("--clear-slot");
    if (!given) return std::nullopt;
    slot = numberIn(*given, 1, 65536);
    if (!slot) return usageError(words.language, messages::BadClearSlot, *given);
    return std::nullopt;
}

// "--banks NxC": at most N sub-palettes of C colours, with --tile.
std::optional<Message> banksOf(const Words& words, SpriteShape& shape) {
    // Reads shape.tiles, so spriteShape must have parsed --tile first; tileSetOptions calls this
    // after it has.
    const auto given = words.last("--banks");
    if (!given) return std::nullopt;
    if (!shape.tiles) return usageError(words.language, messages::NeedsTile, "--banks");
    const auto x = given->find('x');
    const std::string_view text(*given);
    // Splits at the first 'x': "4x16" gives 4 banks of 16 colours. A missing 'x', an extra one
    // ("4x16x2"), or either number outside 1..256 is refused.
    const auto banks = x == std::string::npos ? std::nullopt : numberIn(text.substr(0, x), 1, 256);
    const auto colours =
        x == std::string::npos ? std::nullopt : numberIn(text.substr(x + 1), 1, 256);
    if (!banks || !colours) return usageError(words.language, messages::BadBanks, *given);
    shape.banks = BankShape{*banks, *colours};
    return std::nullopt;
}

// "--unique [--flips h|v|h,v]", "--map FILE|-" and "--banks NxC", with --tile.
std::optional<Message> tileSetOptions(const Words& words, SpriteShape& shape) {
    const Language language = words.language;
    if (auto message = banksOf(words, shape)) return message;
    // --unique is read after --banks, but the checks below need both it and the map.
    shape.unique = words.has("--unique");
    shape.map = words.last("--map");
    // Without --tile each picture is one cell, and the map is the pictures'.
    if (shape.map && !shape.tiles && !shape.unique)
        return usageError(language, messages::MapNeedsTileOrUnique);
    if (const auto flips = words.last("--flips")) {
        if (!shape.unique) return usageError(language, messages::FlipsNeedUnique);
        // Both orders of "h,v" set both flips; any other spelling, including spaces, is refused.
        if (*flips == "h")
            shape.flips = FlipLeftRight;
        else if (*flips == "v")
            shape.flips = FlipTopBottom;
        else if (*flips == "h,v" || *flips == "v,h")
            shape.flips = FlipLeftRight | FlipTopBottom;
        else
            return usageError(language, messages::BadFlips, *flips);
    }
    return std::nullopt;
}

// "--tile WxH [--margin N] [--spacing N] [--skip-empty]" and "--pad".
std::variant<SpriteShape, Message> spriteShape(const Words& words) {
    const Language language = words.language;
    SpriteShape shape;
    shape.pad = words.has("--pad");
    shape.skipEmpty = words.has("--skip-empty");
    // Caps every pixel count and frame index read in this function.
    constexpr std::int32_t MaxSide = 65535;
    // Example: "16x24" gives cells 16 wide and 24 high, with margin and spacing 0 until set below.
    if (const auto tile = words.last("--tile")) {
        const auto x = tile->find('x');
        const auto width = x == std::string::npos
                               ? std::nullopt
                               : numberIn(std::string_view(*tile).substr(0, x), 1, MaxSide);
        const auto height = x == std::string::npos
                                ? std::nullopt
                                : numberIn(std::string_view(*tile).substr(x + 1), 1, MaxSide);
        if (!width || !height) return usageError(language, messages::BadTile, *tile);
        shape.tiles = TileGrid{*width, *height, 0, 0};
    }
    // Margin and spacing may be 0 but need --tile; the conditional expression chooses which grid
    // field receives the value.
    for (const std::string_view option : {"--margin", "--spacing"}) {
        const auto given = words.last(option);
        if (!given) continue;
        if (!shape.tiles) return usageError(language, messages::NeedsTile, option);
        const auto value = numberIn(*given, 0, MaxSide);
        if (!value) return usageError(language, messages::BadPixelCount, option);
        (option == "--margin" ? shape.tiles->margin : shape.tiles->spacing) = *value;
    }
    if (shape.skipEmpty && !shape.tiles)
        return usageError(language, messages::NeedsTile, "--skip-empty");
    // A lone number is a one-frame range, since substr(0, npos) takes the whole word. "3-7" gives
    // frames 3 to 7, and a descending range such as "7-3" is refused.
    if (const auto frame = words.last("--frame")) {
        const auto dash = frame->find('-');
        const std::string_view text(*frame);
        const auto first = numberIn(text.substr(0, dash), 0, MaxSide);
        const auto last =
            dash == std::string::npos ? first : numberIn(text.substr(dash + 1), 0, MaxSide);
        if (!first || !last || *last < *first)
            return usageError(language, messages::BadFrame, *frame);
        shape.frames = FrameRange{*first, *last};
    }
    // Tile-set options come last because --banks and --map depend on whether --tile set a grid.
    if (auto message = tileSetOptions(words, shape)) return *message;
    return shape;
}

// With --keep-folders a picture's folder is kept under the output folder:
// only a relative one that stays below it.
bool folderKeepable(const std::string& picture) {
    // Refuses absolute paths and any ".." component. "shots/a.png" is kept; "../a.png" is refused,
    // and so is "a/../b.png", even though it stays below.
    const std::filesystem::path path = nativePath(picture);
    if (path.is_absolute()) return false;
    return std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

// Where listings go: "-o FILE" ("-o -" is standard output) for one picture,
// or "--out-dir DIR [--rtf]" for any number; never standard input's "-" there.
template <typename Request>
std::optional<Message> destination(const Words& words, std::string_view command, Request& request) {
    // "-o -" names standard output, which is what an absent output means.
    request.outputs.output = words.last("-o");
    if (request.outputs.output == "-") request.outputs.output.reset();
    request.outputs.outDir = words.last("--out-dir");
    request.outputs.rtf = words.has("--rtf");
    request.outputs.keepFolders = words.has("--keep-folders");
    request.pictures = words.operands;
    if (request.pictures.empty())
        return usageError(words.language, messages::SomePictures, command);
    // Tested on the raw -o, so "-o -" together with --out-dir is refused as well.
    if (words.last("-o") && request.outputs.outDir)
        return usageError(words.language, messages::OutputWithOutDir);
    // A tile set is one listing of its tiles however many pictures they come from.
    const bool tileSet = request.shape.unique || request.shape.map || request.shape.banks;
    // Reads the shape's tile-set fields, so the request's shape must already be set when this
    // runs.
    if (words.last("-o") && request.pictures.size() > 1 && !tileSet)
        return usageError(words.language, messages::OutputTakesOne);
    if (request.outputs.rtf && !request.outputs.outDir)
        return usageError(words.language, messages::RtfNeedsOutDir);
    if (request.outputs.outDir &&
        std::find(request.pictures.begin(), request.pictures.end(), "-") != request.pictures.end())
        return usageError(words.language, messages::StandardInputWithOutDir);
    // Every picture is checked, and the first one that cannot keep its folder is named in the
    // error.
    if (request.outputs.keepFolders) {
        if (!request.outputs.outDir)
            return usageError(words.language, messages::KeepFoldersNeedsOutDir);
        for (const auto& picture : request.pictures)
            if (!folderKeepable(picture))
                return usageError(words.language, messages::KeepFoldersRefused, picture);
    }
    return std::nullopt;
}

// The shape of a listing command's pictures; padding needs sprite data.
template <typename Request>
std::optional<Message> shapeOf(const Words& words, Request& request) {
    // Reads options.sprite, so the request's listing options must be set first.
    auto shape = spriteShape(words);
    if (const auto* message = std::get_if<Message>(&shape)) return *message;
    request.shape = std::get<SpriteShape>(shape);
    if (request.shape.pad && !request.options.sprite)
        return usageError(words.language, messages::NeedsSpriteData, "--pad");
    // One error for the run, not one for each cell.
    if (const auto& tiles = request.shape.tiles;
        tiles && request.options.sprite && !request.shape.pad && tiles->cellWidth % 8 != 0)
        return usageError(words.language, messages::TileNotSpriteWidth, *words.last("--tile"));
    return std::nullopt;
}

// The order of the steps matters: options before shapeOf, which reads them, and the shape before
// destination, which reads its tile-set fields.
Request parseDirect(const Words& words) {
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    DirectRequest request;
    request.options = std::get<ListingOptions>(options);
    if (auto message = shapeOf(words, request)) return *message;
    if (auto message = destination(words, "direct", request)) return *message;
    if (request.shape.map == "-" && !request.outputs.outDir)
        return usageError(words.language, messages::MapDashNeedsOutDir);
    // Both names must be present and equal. An absent output (standard output) never matches, so
    // only writing the map over the listing file is refused.
    if (request.shape.map && request.shape.map == request.outputs.output)
        return usageError(words.language, messages::MapIsOutput);
    return request;
}

Request parseIndexed(const Words& words) {
    IndexedRequest request;
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    request.options = std::get<ListingOptions>(options);
    // The default is one reduction to 32768 colours; budgetOf clears it again under "--reduce
    // auto".
    const auto steps = reductions(words, {Reduction::To32768});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    request.reductions = std::get<std::vector<Reduction>>(steps);
    if (auto addend = words.last("--addend")) {
        // The addend is only checked here and kept as the text given.
        if (!parseAddendText(*addend))
            return usageError(words.language, messages::BadAddend, *addend);
        request.addendText = *addend;
    }
    request.palette = words.last("--palette");
    request.nearest = words.has("--nearest");
    request.quiet = words.has("--quiet");
    if (request.nearest && !request.palette)
        return usageError(words.language, messages::NearestNeedsPalette);
    if (auto message = clearSlotOf(words, request.clearSlot)) return *message;
    if (request.clearSlot && !request.palette)
        return usageError(words.language, messages::ClearSlotNeedsPalette);
    request.ownPalette = words.has("--own-palette");
    if (request.ownPalette && request.palette)
        return usageError(words.language, messages::OwnPaletteWithPalette);
    if (auto message = budgetOf(words, request)) return *message;
    if (request.ownPalette && (request.budget.colours || request.budget.reduceAuto))
        return usageError(words.language, messages::OwnPaletteWithBudget);
    if (auto message = shapeOf(words, request)) return *message;
    // A tile is numbered within its bank: no other palette, no budget of its own.
    for (const std::string_view other : {"--palette", "--own-palette", "--colours", "--reduce"})
        if (request.shape.banks && (words.has(other) || words.last(other)) &&
            (other != "--reduce" || request.budget.reduceAuto))
            return usageError(words.language, messages::BanksWith, other);
    if (auto message = destination(words, "indexed", request)) return *message;
    if (request.shape.map == "-" && !request.outputs.outDir)
        return usageError(words.language, messages::MapDashNeedsOutDir);
    if (request.shape.map && request.shape.map == request.outputs.output)
        return usageError(words.language, messages::MapIsOutput);
    return request;
}

Request parseInfo(const Words& words) {
    // Operands are checked before the shape, so a missing picture is reported ahead of a bad
    // --tile.
    if (words.operands.empty()) return usageError(words.language, messages::SomePictures, "info");
    auto shape = spriteShape(words);
    if (const auto* message = std::get_if<Message>(&shape)) return *message;
    InfoRequest request;
    request.pictures = words.operands;
    request.shape = std::get<SpriteShape>(shape);
    return request;
}

Request parseExport(const Words& words) {
    if (words.operands.size() != 1)
        return usageError(words.language, messages::OnePicture, "export");
    const auto output = words.last("-o");
    if (!output) return usageError(words.language, messages::ExportNeedsOutput);
    // A folder takes every frame, each a PNG (as a name with "%d" does).
    if (!exportsToFolder(*output))
        if (auto fault = outputNameFault("export", *output, words.language))
            return usageError(words.language, *fault);
    // No reduction by default here, unlike indexed and palette.
    const auto steps = reductions(words, {});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    ExportRequest request;
    request.reductions = std::get<std::vector<Reduction>>(steps);
    request.picture = words.operands.front();
    request.output = *output;
    request.palette = words.last("--palette");
    request.nearest = words.has("--nearest");
    request.quiet = words.has("--quiet");
    if (const auto frame = words.last("--frame")) {
        // A single frame index from 0 to 65535; unlike the listing commands' --frame, a range is
        // refused.
        const auto index = numberIn(*frame, 0, 65535);
        if (!index) return usageError(words.language, messages::BadFrame, *frame);
        request.frame = *index;
    }
    if (request.nearest && !request.palette)
        return usageError(words.language, messages::NearestNeedsPalette);
    if (auto message = clearSlotOf(words, request.clearSlot)) return *message;
    if (request.clearSlot && !request.palette)
        return usageError(words.language, messages::ClearSlotNeedsPalette);
    if (auto message = budgetOf(words, request)) return *message;
    return request;
}

Request parseDecode(const Words& words) {
    const Language language = words.language;
    DecodeRequest request;
    request.map = words.last("--map");
    // With --map, the map file is the listing and every operand is a tile picture; without it,
    // exactly one operand is the listing.
    if (request.map) {
        if (words.operands.empty()) return usageError(language, messages::DecodeMapNeedsTiles);
        request.tiles = words.operands;
    } else if (words.operands.size() != 1) {
        return usageError(language, messages::DecodeOneListing);
    }
    request.listing = request.map ? *request.map : words.operands.front();
    request.transparent = words.has("--transparent");
    if (const auto output = words.last("-o")) {
        request.output = *output;
    } else if (request.listing == "-") {
        return usageError(language, messages::DecodeStdinNeedsOutput);
    } else {
        // The default output swaps the listing's extension for ".bmp": "sheet.txt" gives
        // "sheet.bmp". A listing already named that way would be overwritten, so it is refused.
        request.output = utf8Name(nativePath(request.listing).replace_extension(".bmp"));
        if (request.output == request.listing)
            return usageError(language, messages::DecodeListingIsPicture);
    }
    if (auto fault = outputNameFault("decode", request.output, language))
        return usageError(language, *fault);
    // An output named for PNG switches the format, and only that format allows --transparent.
    if (writtenCodec(request.output) == PictureCodec::Png) request.format = PictureFormat::Png;
    if (request.transparent && request.format != PictureFormat::Png)
        return usageError(language, messages::TransparentNeedsPng);
    return request;
}

Request parsePalette(const Words& words) {
    if (words.operands.empty())
        return usageError(words.language, messages::SomePictures, "palette");
    const auto steps = reductions(words, {Reduction::To32768});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    auto shape = spriteShape(words);
    if (const auto* message = std::get_if<Message>(&shape)) return *message;
    PaletteRequest request;
    request.shape = std::get<SpriteShape>(shape);
    request.reductions = std::get<std::vector<Reduction>>(steps);
    request.pictures = words.operands;
    request.ownPalette = words.has("--own-palette");
    if (auto message = clearSlotOf(words, request.clearSlot)) return *message;
    if (auto message = budgetOf(words, request)) return *message;
    if (request.ownPalette && (request.budget.colours || request.budget.reduceAuto))
        return usageError(words.language, messages::OwnPaletteWithBudget);
    // Only the first conflicting option is named, in the order own palette, colours, auto.
    if (request.shape.banks &&
        (request.ownPalette || request.budget.colours || request.budget.reduceAuto))
        return usageError(words.language, messages::BanksWith,
                          request.ownPalette       ? "--own-palette"
                          : request.budget.colours ? "--colours"
                                                   : "--reduce auto");
    const auto output = words.last("-o");
    // "-o -" or no -o at all leaves the output unset; only a real name is checked.
    if (output && *output != "-") {
        if (auto fault = outputNameFault("palette", *output, words.language))
            return usageError(words.language, *fault);
        request.output = output;
    }
    return request;
}

std::vector<std::string_view> withListingFlags(std::vector<std::string_view> flags) {
    flags.insert(flags.end(), std::begin(ListingFlags), std::end(ListingFlags));
    return flags;
}

// The grid options that every command reading sprite sheets shares; spriteShape reads them.
std::vector<std::string_view> withSheetOptions(std::vector<std::string_view> valued) {
    valued.insert(valued.end(), {"--tile", "--margin", "--spacing"});
    return valued;
}

// Request kinds without listing options count as listing sprite data, so only a listing command
// with --no-sprite fails this test.
bool listsSpriteData(const Request& request) {
    return std::visit(
        [](const auto& r) {
            if constexpr (requires { r.options.sprite; }) return r.options.sprite;
            return true;
        },
        request);
}

// Kinds without a shape never skip empty cells.
bool skipsEmpty(const Request& request) {
    return std::visit(
        [](const auto& r) {
            if constexpr (requires { r.shape.skipEmpty; }) return r.shape.skipEmpty;
            return false;
        },
        request);
}

}  // namespace

Request parseCommandLine(const std::vector<std::string>& arguments, Language language) {
    if (arguments.empty()) return usageError(language, messages::NoCommand);
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // "help" as a word is only recognized here, as the command; after a command, only --help and
    // -h are.
    if (command == "--help" || command == "-h" || command == "help") return help(language);
    if (command == "--version") return Message{std::string(Version) + "\n", 0};

    struct Command {
        std::string_view name;
        Grammar grammar;
        Request (*build)(const Words&);
    };
    // Built once on first use as a function-local static; each entry pairs a name and its grammar
    // with the function that builds its request.
    static const Command Commands[] = {
        {"direct",
         {withListingFlags({"--rtf", "--pad", "--skip-empty", "--keep-folders", "--unique"}),
          withSheetOptions({"-o", "--out-dir", "--transparent-as", "--alpha-cut", "--frame",
                            "--flips", "--map"})},
         parseDirect},
        {"indexed",
         {withListingFlags({"--rtf", "--pad", "--skip-empty", "--keep-folders", "--nearest",
                            "--quiet", "--own-palette", "--unique"}),
          withSheetOptions({"-o", "--reduce", "--addend", "--palette", "--clear-slot", "--out-dir",
                            "--transparent-as", "--alpha-cut", "--colours", "--dither", "--frame",
                            "--flips", "--map", "--banks"})},
         parseIndexed},
        {"info",
         {{"--skip-empty"}, withSheetOptions({"--transparent-as", "--alpha-cut", "--banks"})},
         parseInfo},
        {"export",
         {{"--nearest", "--quiet"},
          {"-o", "--reduce", "--palette", "--clear-slot", "--transparent-as", "--alpha-cut",
           "--colours", "--dither", "--frame"}},
         parseExport},
        {"palette",
         {{"--skip-empty", "--pad", "--own-palette"},
          withSheetOptions({"-o", "--reduce", "--clear-slot", "--transparent-as", "--alpha-cut",
                            "--colours", "--banks"})},
         parsePalette},
        {"decode", {{"--transparent"}, {"-o", "--map"}}, parseDecode},
    };
    for (const auto& c : Commands) {
        if (command != c.name) continue;
        // Every command that reads pictures takes colour keys and a matte.
        Grammar grammar = c.grammar;
        if (c.name != "decode")
            grammar.valued.insert(grammar.valued.end(), {"--transparent-colour", "--matte"});
        auto words = splitWords(rest, grammar, language);
        if (auto* message = std::get_if<Message>(&words)) return *message;
        // Transparency options are read before the command's own, so a bad colour key is reported
        // ahead of any command-specific error.
        const auto transparency = transparentAs(std::get<Words>(words));
        if (const auto* message = std::get_if<Message>(&transparency)) return *message;
        Request request = c.build(std::get<Words>(words));
        const AlphaRule rule = std::get<AlphaRule>(transparency);
        // A Message from build passes through untouched; only request types with a transparentAs
        // field receive the shared rule.
        std::visit(
            [&](auto& r) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, Message>) {
                    r.language = language;
                    if constexpr (requires { r.transparentAs; })  // commands that read pictures
                        r.transparentAs = rule;
                }
            },
            request);
        if (auto* message = std::get_if<Message>(&request)) return *message;
        // Clear pixels are transparent sprite data; without the flag word 0 is black.
        if (rule.as == TransparentAs::Clear && !listsSpriteData(request))
            return usageError(language, messages::NeedsSpriteData, "--transparent-as clear");
        // Reads the rule parsed above, since skip-empty is about cells that are wholly
        // transparent.
        if (skipsEmpty(request) && rule.as != TransparentAs::Clear)
            return usageError(language, messages::SkipEmptyNeedsClear);
        return request;
    }
    return usageError(language, messages::UnknownCommand, command);
}

}  // namespace quintarel::cli
