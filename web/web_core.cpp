// The page's way into the core: quintarel's own commands run in the worker's
// process on files in its memory file system, so the page lists, exports and
// decodes exactly as the command line does; plus the saved document of an
// edited text box, the message boxes' texts, and what the windows do with an
// icon or a metafile, which the command line does not list.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "colour_reduction.h"
#include "command_support.h"
#include "commands.h"
#include "messages.h"
#include "options.h"
#include "output_progress.h"
#include "picture_input.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "rtf_writer.h"
#include "text_box_lines.h"
#include "window_listing.h"

namespace {

using quintarel::messages::Language;

struct Outcome {
    int status;
    std::string err;
};

// The last run's standard output, kept until the next run: the page copies
// it out of the core's memory once, however long the listing is.
std::string lastOutput;
// Listings too long for the page's text box, by view, whole: saved or
// copied from here, never sent to the page in full unless asked.
std::map<std::string, std::string> keptListings;

Language languageOf(bool japanese) { return japanese ? Language::Japanese : Language::English; }

// The lines of a text, without their line breaks ("\n" or "\r\n").
std::vector<std::string_view> lineViews(std::string_view rest) {
    std::vector<std::string_view> lines;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// Tells the worker how far the output has come, through the function it
// set as quintarelProgress (when it set one).
void reportProgress(const quintarel::web::OutputCount& count) {
    static const emscripten::val report = emscripten::val::global("quintarelProgress");
    if (report.isUndefined()) return;
    report(static_cast<double>(count.bytes), static_cast<double>(count.separated),
           static_cast<double>(count.digits), static_cast<double>(count.fileBytes));
}

// The words one a line, as typed after "quintarel".
quintarel::cli::Request requestOf(const std::string& words, Language language) {
    std::vector<std::string> lines;
    for (const auto line : lineViews(words)) lines.emplace_back(line);
    return quintarel::cli::parseCommandLine(lines, language);
}

// expected: about how many bytes the output will have (0 when not known).
Outcome run(const std::string& words, bool japanese, double expected) {
    quintarel::web::CountingOutput counted(reportProgress, static_cast<std::size_t>(expected));
    std::ostream out(&counted);
    std::ostringstream err;
    const int status = quintarel::cli::run(requestOf(words, languageOf(japanese)), out, err);
    lastOutput = counted.take();
    return {status, err.str()};
}

// The picture last shown, its pixels made opaque for the canvas.
quintarel::WorkingPicture shown;

// The picture an export (without a palette) would write, read and reduced
// as the export reads and reduces it, kept in `shown` instead of written
// out: the status and message the export would give, and the size.
emscripten::val showPicture(const std::string& words, bool japanese) {
    const auto language = languageOf(japanese);
    auto answer = emscripten::val::object();
    const auto request = requestOf(words, language);
    const auto* picture = std::get_if<quintarel::cli::ExportRequest>(&request);
    if (!picture || picture->palette) {
        answer.set("status", 2);
        answer.set("err", std::string("quintarel: only an export without a palette is shown\n"));
        return answer;
    }
    try {
        shown = quintarel::WorkingPicture();
        quintarel::WorkingPicture loaded =
            quintarel::loadAnyPicture(picture->picture, picture->transparentAs);
        const auto size = quintarel::takeSize(loaded);
        for (const auto reduction : picture->reductions)
            quintarel::reduceColours(loaded, size, reduction);
        std::uint32_t* pixels = loaded.pixelData();  // throws for an icon or a metafile
        const std::size_t count =
            static_cast<std::size_t>(loaded.width()) * static_cast<std::size_t>(loaded.height());
        // 0x00BBGGRR is the bytes R, G, B, 0; a transparent pixel shows black, as in the
        // export, but a clear one (--transparent-as clear, colour word 0) stays see-through.
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] =
                pixels[i] == quintarel::ClearPixel ? 0u : (pixels[i] & 0xFFFFFFu) | 0xFF000000u;
        shown = std::move(loaded);
    } catch (...) {
        std::ostringstream err;
        answer.set("status", quintarel::cli::reportFailure(
                                 err, picture->picture, quintarel::cli::caughtMessage(language)));
        answer.set("err", err.str());
        return answer;
    }
    answer.set("status", 0);
    answer.set("err", std::string());
    answer.set("width", shown.width());
    answer.set("height", shown.height());
    return answer;
}

void forgetShown() { shown = quintarel::WorkingPicture(); }

// Each view's picture as last shown, kept so that the page draws only the
// part its picture box shows (a large picture whole would cost the browser
// more than the core takes to read it).
std::map<std::string, quintarel::WorkingPicture> keptShown;

void keepShown(const std::string& slot) {
    keptShown[slot] = std::move(shown);
    shown = quintarel::WorkingPicture();
}

// A view's kept picture, its pixels as bytes R, G, B, 255 (none when it has none).
emscripten::val keptPixels(const std::string& slot) {
    const auto found = keptShown.find(slot);
    if (found == keptShown.end() || found->second.width() == 0 || found->second.height() == 0)
        return emscripten::val(emscripten::typed_memory_view(
            std::size_t{0}, static_cast<const unsigned char*>(nullptr)));
    auto& picture = found->second;
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    return emscripten::val(emscripten::typed_memory_view(
        count * 4, reinterpret_cast<const unsigned char*>(picture.pixelData())));
}

// Its width and height (0, 0 when there is none).
emscripten::val keptSize(const std::string& slot) {
    auto size = emscripten::val::array();
    const auto found = keptShown.find(slot);
    size.call<void>("push", found == keptShown.end() ? 0 : found->second.width());
    size.call<void>("push", found == keptShown.end() ? 0 : found->second.height());
    return size;
}

void forgetKeptShown(const std::string& slot) { keptShown.erase(slot); }

emscripten::val view(const std::string& bytes) {
    return emscripten::val(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

emscripten::val output() { return view(lastOutput); }

// The last output kept as the view's listing; its length.
double keep(const std::string& slot) {
    auto& kept = keptListings[slot];
    kept = std::move(lastOutput);
    lastOutput.clear();
    return static_cast<double>(kept.size());
}

emscripten::val kept(const std::string& slot) { return view(keptListings[slot]); }

void drop(const std::string& slot) { keptListings.erase(slot); }

// What the window saves for the text box's text: one paragraph a line.
std::string rtf(const std::string& text) { return quintarel::rtfDocument(lineViews(text)); }

// The same for a kept listing, as bytes.
emscripten::val keptRtf(const std::string& slot) {
    lastOutput = quintarel::rtfDocument(lineViews(keptListings[slot]));
    return output();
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

// What the windows say when a command needs the pixels of an icon or a metafile.
std::string notABitmap(bool japanese) {
    return std::string(quintarel::messages::NotABitmap.in(languageOf(japanese)));
}

// An icon or a metafile as the windows load it: {kind, width, height}, or
// {failure} with the message of the failed load.
emscripten::val shownOnly(const std::string& path, bool japanese) {
    auto answer = emscripten::val::object();
    quintarel::WorkingPicture picture;
    try {
        quintarel::loadPicture(picture, path);
        answer.set("kind", picture.kind() == quintarel::PictureKind::Icon ? "icon" : "metafile");
        answer.set("width", picture.width());
        answer.set("height", picture.height());
    } catch (const quintarel::PlatformError& error) {
        answer.set("failure", error.message(languageOf(japanese)));
    }
    return answer;
}

// Calbrey's listing of an icon or a metafile, as its window makes it: the
// lines written before the picture refused to be read, and the message
// ({text, failure}); {size: true} when the width does not suit sprite data.
emscripten::val shownOnlyListing(const std::string& path, bool hexadecimal, bool sprite,
                                 bool whiteTransparent, bool blackTransparent, bool japanese) {
    auto answer = emscripten::val::object();
    quintarel::WorkingPicture picture;
    quintarel::TextBoxLines box;
    try {
        quintarel::loadPicture(picture, path);
        const auto size = quintarel::takeSize(picture);
        const quintarel::ListingOptions options{hexadecimal, sprite, whiteTransparent,
                                                blackTransparent};
        namespace calbrey = quintarel::controls::calbrey;
        if (calbrey::runListingCommand(picture, size, options, [&]() -> quintarel::LineSink& {
                return box;
            }) == calbrey::ListingCommand::Refused) {
            answer.set("size", true);
            return answer;
        }
    } catch (const quintarel::PlatformError& error) {
        answer.set("failure", error.message(languageOf(japanese)));
    }
    answer.set("text", box.text());
    return answer;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quintarel_web) {
    emscripten::value_object<Outcome>("Outcome")
        .field("status", &Outcome::status)
        .field("err", &Outcome::err);
    emscripten::function("run", &run);
    emscripten::function("output", &output);
    emscripten::function("showPicture", &showPicture);
    emscripten::function("forgetShown", &forgetShown);
    emscripten::function("keepShown", &keepShown);
    emscripten::function("keptPixels", &keptPixels);
    emscripten::function("keptSize", &keptSize);
    emscripten::function("forgetKeptShown", &forgetKeptShown);
    emscripten::function("keep", &keep);
    emscripten::function("kept", &kept);
    emscripten::function("drop", &drop);
    emscripten::function("rtf", &rtf);
    emscripten::function("keptRtf", &keptRtf);
    emscripten::function("boxTexts", &boxTexts);
    emscripten::function("notABitmap", &notABitmap);
    emscripten::function("shownOnly", &shownOnly);
    emscripten::function("shownOnlyListing", &shownOnlyListing);
}
