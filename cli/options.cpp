#include "options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "addend_text.h"
#include "help_text.h"
#include "messages.h"
#include "output_name.h"
#include "quintarel_version.h"

namespace quintarel::cli {

namespace {

constexpr std::string_view Version = "quintarel " QUINTAREL_VERSION;

using messages::Language;

Message usageError(Language language, std::string_view what) {
    return {messages::format(messages::UsageError.in(language), what), 2};
}

Message usageError(Language language, messages::Text what, std::string_view argument = {}) {
    return usageError(language, messages::format(what.in(language), argument));
}

Message help(Language language) { return {std::string(HelpText.in(language)), 0}; }

// What one command accepts: options that stand alone, options that take a value.
struct Grammar {
    std::vector<std::string_view> flags;
    std::vector<std::string_view> valued;
};

struct Words {
    Language language;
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
                                        const Grammar& grammar, Language language) {
    const auto among = [](const std::vector<std::string_view>& list, std::string_view word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    Words words{language, {}, {}, {}};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            words.operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            return help(language);
        } else if (among(grammar.flags, word)) {
            words.flags.insert(word);
        } else if (among(grammar.valued, word)) {
            if (i + 1 == arguments.size()) return usageError(language, messages::NeedsValue, word);
            words.values[word].push_back(arguments[++i]);
        } else {
            return usageError(language, messages::UnknownOption, word);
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
        return usageError(words.language, messages::TransparentNeedsSprite);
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
            return usageError(words.language, messages::BadReduce, value);
    }
    return out;
}

// "--transparent-as white|black": what a pixel of alpha 0 reads as.
std::variant<TransparentAs, Message> transparentAs(const Words& words) {
    const auto given = words.last("--transparent-as");
    if (!given) return TransparentAs::Stored;
    if (*given == "white") return TransparentAs::White;
    if (*given == "black") return TransparentAs::Black;
    return usageError(words.language, messages::BadTransparentAs, *given);
}

// Where listings go: "-o FILE" ("-o -" is standard output) for one picture,
// or "--out-dir DIR [--rtf]" for any number; never standard input's "-" there.
template <typename Request>
std::optional<Message> destination(const Words& words, std::string_view command, Request& request) {
    request.outputs.output = words.last("-o");
    if (request.outputs.output == "-") request.outputs.output.reset();
    request.outputs.outDir = words.last("--out-dir");
    request.outputs.rtf = words.has("--rtf");
    request.pictures = words.operands;
    if (request.pictures.empty())
        return usageError(words.language, messages::SomePictures, command);
    if (words.last("-o") && request.outputs.outDir)
        return usageError(words.language, messages::OutputWithOutDir);
    if (words.last("-o") && request.pictures.size() > 1)
        return usageError(words.language, messages::OutputTakesOne);
    if (request.outputs.rtf && !request.outputs.outDir)
        return usageError(words.language, messages::RtfNeedsOutDir);
    if (request.outputs.outDir &&
        std::find(request.pictures.begin(), request.pictures.end(), "-") != request.pictures.end())
        return usageError(words.language, messages::StandardInputWithOutDir);
    return std::nullopt;
}

Request parseDirect(const Words& words) {
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    DirectRequest request;
    request.options = std::get<ListingOptions>(options);
    if (auto message = destination(words, "direct", request)) return *message;
    return request;
}

Request parseIndexed(const Words& words) {
    IndexedRequest request;
    const auto options = listingOptions(words);
    if (const auto* message = std::get_if<Message>(&options)) return *message;
    request.options = std::get<ListingOptions>(options);
    const auto steps = reductions(words, {Reduction::To32768});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    request.reductions = std::get<std::vector<Reduction>>(steps);
    if (auto addend = words.last("--addend")) {
        if (!parseAddendText(*addend))
            return usageError(words.language, messages::BadAddend, *addend);
        request.addendText = *addend;
    }
    request.palette = words.last("--palette");
    if (auto message = destination(words, "indexed", request)) return *message;
    return request;
}

Request parseInfo(const Words& words) {
    if (words.operands.empty()) return usageError(words.language, messages::SomePictures, "info");
    return InfoRequest{words.operands};
}

Request parseExport(const Words& words) {
    if (words.operands.size() != 1)
        return usageError(words.language, messages::OnePicture, "export");
    const auto output = words.last("-o");
    if (!output) return usageError(words.language, messages::ExportNeedsOutput);
    if (auto fault = outputNameFault("export", *output, words.language))
        return usageError(words.language, *fault);
    const auto steps = reductions(words, {});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    return ExportRequest{std::get<std::vector<Reduction>>(steps), words.operands.front(), *output};
}

Request parseDecode(const Words& words) {
    const Language language = words.language;
    if (words.operands.size() != 1) return usageError(language, messages::DecodeOneListing);
    DecodeRequest request;
    request.listing = words.operands.front();
    request.transparent = words.has("--transparent");
    if (const auto output = words.last("-o")) {
        request.output = *output;
    } else if (request.listing == "-") {
        return usageError(language, messages::DecodeStdinNeedsOutput);
    } else {
        request.output = std::filesystem::path(request.listing).replace_extension(".bmp").string();
        if (request.output == request.listing)
            return usageError(language, messages::DecodeListingIsPicture);
    }
    if (auto fault = outputNameFault("decode", request.output, language))
        return usageError(language, *fault);
    if (lowerExtension(request.output) == "png") request.format = PictureFormat::Png;
    if (request.transparent && request.format != PictureFormat::Png)
        return usageError(language, messages::TransparentNeedsPng);
    return request;
}

Request parsePalette(const Words& words) {
    if (words.operands.size() != 1)
        return usageError(words.language, messages::OnePicture, "palette");
    const auto steps = reductions(words, {Reduction::To32768});
    if (const auto* message = std::get_if<Message>(&steps)) return *message;
    PaletteRequest request;
    request.reductions = std::get<std::vector<Reduction>>(steps);
    request.picture = words.operands.front();
    const auto output = words.last("-o");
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

}  // namespace

Request parseCommandLine(const std::vector<std::string>& arguments, Language language) {
    if (arguments.empty()) return usageError(language, messages::NoCommand);
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help") return help(language);
    if (command == "--version") return Message{std::string(Version) + "\n", 0};

    struct Command {
        std::string_view name;
        Grammar grammar;
        Request (*build)(const Words&);
    };
    static const Command Commands[] = {
        {"direct",
         {withListingFlags({"--rtf"}), {"-o", "--out-dir", "--transparent-as"}},
         parseDirect},
        {"indexed",
         {withListingFlags({"--rtf"}),
          {"-o", "--reduce", "--addend", "--palette", "--out-dir", "--transparent-as"}},
         parseIndexed},
        {"info", {{}, {"--transparent-as"}}, parseInfo},
        {"export", {{}, {"-o", "--reduce", "--transparent-as"}}, parseExport},
        {"palette", {{}, {"-o", "--reduce", "--transparent-as"}}, parsePalette},
        {"decode", {{"--transparent"}, {"-o"}}, parseDecode},
    };
    for (const auto& c : Commands) {
        if (command != c.name) continue;
        auto words = splitWords(rest, c.grammar, language);
        if (auto* message = std::get_if<Message>(&words)) return *message;
        const auto transparency = transparentAs(std::get<Words>(words));
        if (const auto* message = std::get_if<Message>(&transparency)) return *message;
        Request request = c.build(std::get<Words>(words));
        std::visit(
            [&](auto& r) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, Message>) {
                    r.language = language;
                    if constexpr (requires { r.transparentAs; })  // commands that read pictures
                        r.transparentAs = std::get<TransparentAs>(transparency);
                }
            },
            request);
        return request;
    }
    return usageError(language, messages::UnknownCommand, command);
}

}  // namespace quintarel::cli
