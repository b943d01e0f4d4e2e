#include "options.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace quintarel::cli {

namespace {

constexpr std::string_view Version = "quintarel 1.0.0";

constexpr std::string_view Help =
    R"(quintarel: turns a picture into "Rem " and "Data " lines of 16-bit colour words.

usage:
  quintarel direct [--decimal] [--no-sprite] [--white-transparent]
                   [--black-transparent] [-o FILE] PICTURE
  quintarel export PICTURE -o OUT.bmp
  quintarel --help | --version

direct   every pixel as its colour word, after a "Data WIDTH,HEIGHT" line
export   the picture as read, as a 24-bit BMP

  --decimal             decimal numbers (default: hexadecimal)
  --no-sprite           no sprite flag (and no transparency options)
  --white-transparent   white pixels as 0 (sprite data only)
  --black-transparent   black pixels as 0 (sprite data only)
  -o FILE               write FILE (RTF when it ends ".rtf") instead of standard output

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

const Grammar ListingGrammar{{"--decimal", "--no-sprite", "--white-transparent", "--black-transparent"},
                             {"-o"}};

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

Request parseDirect(const Words& words) {
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    if (words.operands.size() != 1) return usageError("direct takes one picture");
    return DirectRequest{std::get<ListingOptions>(options), words.last("-o"), words.operands.front()};
}

Request parseExport(const Words& words) {
    if (words.operands.size() != 1) return usageError("export takes one picture");
    const auto output = words.last("-o");
    if (!output) return usageError("export needs -o OUT.bmp");
    return ExportRequest{words.operands.front(), *output};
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
        const Grammar& grammar;
        Request (*build)(const Words&);
    };
    static const Grammar ExportGrammar{{}, {"-o"}};
    static const Command Commands[] = {
        {"direct", ListingGrammar, parseDirect},
        {"export", ExportGrammar, parseExport},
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
