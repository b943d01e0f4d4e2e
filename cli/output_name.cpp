/*
 * Checks an output name against the command that will write it. A small table pairs each command
 * that writes pictures or palettes with a test of the name's extension and the list of extensions
 * to show. Commands not in the table, and the name "-", pass without a check. A failing name gets
 * a usage message naming the file, the command and what it can write. exportsToFolder separately
 * decides whether export's output is a folder.
 */
#include "output_name.h"

#include <algorithm>
#include <filesystem>

#include "cli_messages.h"
#include "palette_file.h"
#include "picture_formats.h"

namespace quintarel::cli {

namespace {

bool writesPicture(std::string_view name) { return writtenCodec(name) != PictureCodec::Unread; }
bool writesPalette(std::string_view name) { return paletteFormatFor(name).has_value(); }

// One row per command whose output name is checked; shown is called only when building the
// message.
struct Writable {
    std::string_view command;
    std::string_view (*shown)();  // for the message
    bool (*writes)(std::string_view name);
};

// Listing commands write text to any name (an RTF document to ".rtf").
constexpr Writable Table[] = {
    {"export", writtenExtensionsShown, writesPicture},
    {"decode", writtenExtensionsShown, writesPicture},
    {"palette", paletteExtensionsShown, writesPalette},
};

}  // namespace

bool namesRtf(std::string_view name) { return lowerExtension(name) == "rtf"; }

std::optional<std::string> outputNameFault(std::string_view command, std::string_view name,
                                           messages::Language language) {
    if (name == "-") return std::nullopt;
    const auto entry = std::find_if(std::begin(Table), std::end(Table),
                                    [&](const Writable& w) { return w.command == command; });
    // Commands absent from the table, such as the listing commands, may write to any name.
    if (entry == std::end(Table)) return std::nullopt;
    if (entry->writes(name)) return std::nullopt;
    using messages::format;
    // Each format call fills the next placeholder, so the order is name, then command, then the
    // extensions shown.
    return format(format(format(messages::OutputExtensionUnwritable.in(language), name), command),
                  entry->shown());
}

bool exportsToFolder(const std::string& name) {
    if (name.empty() || name == "-") return false;
    // The error_code form keeps a missing or unreadable path from throwing, so it counts as no
    // folder; a name ending "/" is a folder even before it exists.
    std::error_code error;
    return name.back() == '/' || std::filesystem::is_directory(name, error);
}

}  // namespace quintarel::cli
