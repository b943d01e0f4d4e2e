// The page's way into the core: quintarel's own commands run in the worker's
// process on files in its memory file system, so the page lists, exports and
// decodes exactly as the command line does; plus the saved document of an
// edited text box and the message boxes' texts.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "messages.h"
#include "options.h"
#include "rtf_writer.h"

namespace {

using quintarel::messages::Language;

struct Outcome {
    int status;
    std::string err;
};

// The last run's standard output, kept until the next run: the page copies
// it out of the core's memory once, however long the listing is.
std::string lastOutput;

Language languageOf(bool japanese) { return japanese ? Language::Japanese : Language::English; }

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// The words one a line, as typed after "quintarel".
Outcome run(const std::string& words, bool japanese) {
    std::ostringstream out, err;
    const auto language = languageOf(japanese);
    const int status = quintarel::cli::run(
        quintarel::cli::parseCommandLine(splitLines(words), language), out, err);
    lastOutput = std::move(out).str();
    return {status, err.str()};
}

emscripten::val output() {
    return emscripten::val(emscripten::typed_memory_view(
        lastOutput.size(), reinterpret_cast<const unsigned char*>(lastOutput.data())));
}

// What the window saves for the text box's text: one paragraph a line.
std::string rtf(const std::string& text) {
    const auto lines = splitLines(text);
    std::vector<std::string_view> views(lines.begin(), lines.end());
    return quintarel::rtfDocument(views);
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The message boxes of the converters' own checks, as {name: [text, caption]}.
std::string boxTexts(bool japanese) {
    namespace m = quintarel::messages;
    const auto language = languageOf(japanese);
    const std::pair<std::string_view, m::BoxText> boxes[] = {
        {"size", m::SizeFailure},
        {"addend", m::AddendFailure},
        {"notInFixedTable", m::NotInFixedTableFailure},
        {"censusOverflow", m::CensusOverflow},
    };
    std::string json = "{";
    for (const auto& [name, box] : boxes) {
        if (json.size() > 1) json += ",";
        json += jsonString(name) + ":[" + jsonString(box.text.in(language)) + "," +
                jsonString(box.caption.in(language)) + "]";
    }
    return json + "}";
}

}  // namespace

EMSCRIPTEN_BINDINGS(quintarel_web) {
    emscripten::value_object<Outcome>("Outcome")
        .field("status", &Outcome::status)
        .field("err", &Outcome::err);
    emscripten::function("run", &run);
    emscripten::function("output", &output);
    emscripten::function("rtf", &rtf);
    emscripten::function("boxTexts", &boxTexts);
}
