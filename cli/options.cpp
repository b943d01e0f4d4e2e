#include "options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace quintarel::cli {

namespace {

constexpr std::string_view Version = "quintarel 1.0.0";

constexpr std::string_view Help =
    R"(quintarel: turns a picture into "Rem " and "Data " lines of 16-bit colour words.

usage:
  quintarel direct  [LISTING OPTIONS] [-o FILE] PICTURE
  quintarel indexed [LISTING OPTIONS] [--reduce 32768|4096|512|64|none]...
                    [--addend TEXT] [--palette FROM]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel info    PICTURE...
  quintarel export  [--reduce 32768|4096|512|64|none]... PICTURE -o OUT.bmp
  quintarel decode  [--transparent] [-o PICTURE.bmp|PICTURE.png] LISTING
  quintarel --help | --version

direct    every pixel as its colour word, after a "Data WIDTH,HEIGHT" line
indexed   reduce, take the colour census (at most 256 colours), then list the
          colour table and every pixel as its number in it plus the addend
info      each picture's size and how many colours it has after each reduction
export    the picture as read, after any reductions, as a 24-bit BMP
decode    a direct or indexed listing (text or RTF, - for standard input) back
          into its picture; -o defaults to LISTING's name with .bmp

listing options:
  --decimal             decimal numbers (default: hexadecimal)
  --no-sprite           no sprite flag (and no transparency options)
  --white-transparent   white pixels as 0 (sprite data only)
  --black-transparent   black pixels as 0 (sprite data only)
indexed options:
  --reduce N            reduce to N colours first; repeatable, in order
                        (default: 32768, which changes no colour word; none: no reduction)
  --addend TEXT         added to every pixel number (default 0), written as typed
  --palette FROM        number every picture against FROM's colour table
  --out-dir DIR         write DIR/NAME.txt for each picture (NAME.rtf with --rtf)
  -o FILE               write FILE (RTF when it ends ".rtf") instead of standard output
decode options:
  --transparent         sprite data's colour word 0 as transparent (.png only);
                        without it such pixels are black

Pictures: .bmp; .ico, .emf and .wmf load but cannot be listed.
)";

Message usageError(std::string_view what) {
    return {"quintarel: " + std::string(what) + " (see quintarel --help)\n", 2};
}

// What one command accepts: options that stand alone, options that take a value.
struct Grammar {
    std::vector<std::string_view> flags;
    std::vector<std::string_view> valued;
};

struct Words {
    std::set<std::string, std::less<>> flags;
    std::map<std::string, std::vector<std::string>, std::less<>> values;  // in the order given
    std::vector<std::string> operands;

    bool has(std::string_view flag) const { return flags.contains(flag); }
    std::optional<std::string> last(std::string_view option) const {
        const auto it = values.find(option);
        if (it == values.end()) return std::nullopt;
        return it->second.back();
    }
    std::vector<std::string> all(std::string_view option) const {
        const auto it = values.find(option);
        return it == values.end() ? std::vector<std::string>{} : it->second;
    }
};

std::variant<Words, Message> splitWords(const std::vector<std::string>& arguments,
                                        const Grammar& grammar) {
    const auto among = [](const std::vector<std::string_view>& list, std::string_view word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    Words words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            words.operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            return Message{std::string(Help), 0};
        } else if (among(grammar.flags, word)) {
            words.flags.insert(word);
        } else if (among(grammar.valued, word)) {
            if (i + 1 == arguments.size()) return usageError(word + " needs a value");
            words.values[word].push_back(arguments[++i]);
        } else {
            return usageError("unknown option '" + word + "'");
        }
    }
    return words;
}

constexpr std::string_view ListingFlags[] = {"--decimal", "--no-sprite", "--white-transparent",
                                             "--black-transparent"};

std::variant<ListingOptions, Message> listingOptions(const Words& words) {
    ListingOptions options;
    options.hexadecimal = !words.has("--decimal");
    options.sprite = !words.has("--no-sprite");
    options.whiteTransparent = words.has("--white-transparent");
    options.blackTransparent = words.has("--black-transparent");
    // The windows keep both transparency boxes off while sprite is off.
    if (!options.sprite && (options.whiteTransparent || options.blackTransparent))
        return usageError("--white-transparent and --black-transparent need sprite data");
    return options;
}

// "--reduce" values in order; "none" adds nothing. Absent, `fallback`.
std::variant<std::vector<Reduction>, Message> reductions(const Words& words,
                                                         std::vector<Reduction> fallback) {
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
        else if (value != "none")
            return usageError("--reduce takes 32768, 4096, 512, 64 or none, not '" + value + "'");
    }
    return out;
}

Request parseDirect(const Words& words) {
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    if (words.operands.size() != 1) return usageError("direct takes one picture");
    return DirectRequest{std::get<ListingOptions>(options), words.last("-o"),
                         words.operands.front()};
}

Request parseIndexed(const Words& words) {
    IndexedRequest request;
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    request.options = std::get<ListingOptions>(options);
    const auto steps = reductions(words, {Reduction::To32768});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    request.reductions = std::get<std::vector<Reduction>>(steps);
    if (auto addend = words.last("--addend")) request.addendText = *addend;
    request.palette = words.last("--palette");
    request.output = words.last("-o");
    request.outDir = words.last("--out-dir");
    request.rtf = words.has("--rtf");
    request.pictures = words.operands;
    if (request.pictures.empty()) return usageError("indexed takes one or more pictures");
    if (request.output && request.outDir) return usageError("-o and --out-dir do not go together");
    if (request.output && request.pictures.size() > 1)
        return usageError("-o takes one picture; use --out-dir for several");
    if (request.rtf && !request.outDir) return usageError("--rtf goes with --out-dir");
    return request;
}

Request parseInfo(const Words& words) {
    if (words.operands.empty()) return usageError("info takes one or more pictures");
    return InfoRequest{words.operands};
}

Request parseExport(const Words& words) {
    if (words.operands.size() != 1) return usageError("export takes one picture");
    const auto output = words.last("-o");
    if (!output) return usageError("export needs -o OUT.bmp");
    const auto steps = reductions(words, {});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    return ExportRequest{std::get<std::vector<Reduction>>(steps), words.operands.front(), *output};
}

Request parseDecode(const Words& words) {
    if (words.operands.size() != 1) return usageError("decode takes one listing");
    DecodeRequest request;
    request.listing = words.operands.front();
    request.transparent = words.has("--transparent");
    if (const auto output = words.last("-o")) {
        request.output = *output;
    } else if (request.listing == "-") {
        return usageError("decode needs -o PICTURE to read standard input");
    } else {
        request.output = std::filesystem::path(request.listing).replace_extension(".bmp").string();
        if (request.output == request.listing)
            return usageError("decode needs -o PICTURE: the listing's own name ends .bmp");
    }
    std::string extension = std::filesystem::path(request.output).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        request.format = PictureFormat::Png;
    else if (extension != ".bmp")
        return usageError("decode writes a .bmp or .png picture, not '" + request.output + "'");
    if (request.transparent && request.format != PictureFormat::Png)
        return usageError("--transparent needs a .png picture");
    return request;
}

std::vector<std::string_view> withListingFlags(std::vector<std::string_view> flags) {
    flags.insert(flags.end(), std::begin(ListingFlags), std::end(ListingFlags));
    return flags;
}

}  // namespace

Request parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return usageError("no command given");
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help")
        return Message{std::string(Help), 0};
    if (command == "--version") return Message{std::string(Version) + "\n", 0};

    struct Command {
        std::string_view name;
        Grammar grammar;
        Request (*build)(const Words&);
    };
    static const Command Commands[] = {
        {"direct", {withListingFlags({}), {"-o"}}, parseDirect},
        {"indexed",
         {withListingFlags({"--rtf"}), {"-o", "--reduce", "--addend", "--palette", "--out-dir"}},
         parseIndexed},
        {"info", {{}, {}}, parseInfo},
        {"export", {{}, {"-o", "--reduce"}}, parseExport},
        {"decode", {{"--transparent"}, {"-o"}}, parseDecode},
    };
    for (const auto& c : Commands) {
        if (command != c.name) continue;
        auto words = splitWords(rest, c.grammar);
        if (auto* message = std::get_if<Message>(&words)) return *message;
        return c.build(std::get<Words>(words));
    }
    return usageError("unknown command '" + command + "'");
}

}  // namespace quintarel::cli
