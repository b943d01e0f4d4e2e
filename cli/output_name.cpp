#include "output_name.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "picture_loader.h"

namespace quintarel::cli {

namespace {

struct Writable {
    std::string_view command;
    std::string_view shown;  // for the message
    std::string_view extensions[3];
};

// Listing commands write text to any name (an RTF document to ".rtf").
constexpr Writable Table[] = {
    {"export", ".bmp, .png", {"bmp", "png"}},
    {"decode", ".bmp, .png", {"bmp", "png"}},
    {"palette", ".gpl, .pal, .hex", {"gpl", "pal", "hex"}},
};

}  // namespace

std::string lowerExtension(std::string_view name) {
    std::string extension = fileExtension(name);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool namesRtf(std::string_view name) { return lowerExtension(name) == "rtf"; }

std::optional<std::string> outputNameFault(std::string_view command, std::string_view name,
                                           messages::Language language) {
    if (name == "-") return std::nullopt;
    const auto entry = std::find_if(std::begin(Table), std::end(Table),
                                    [&](const Writable& w) { return w.command == command; });
    if (entry == std::end(Table)) return std::nullopt;
    const std::string extension = lowerExtension(name);
    for (const std::string_view e : entry->extensions)
        if (!e.empty() && e == extension) return std::nullopt;
    using messages::format;
    return format(format(format(messages::OutputExtensionUnwritable.in(language), name), command),
                  entry->shown);
}

}  // namespace quintarel::cli
