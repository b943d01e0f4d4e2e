#pragma once
// The one check of an output name's extension, for every command: which
// extensions (in any case) a command can write, pictures as the picture
// format table says, palettes as the palette formats do. A name it cannot
// write is a usage error, given before anything is read.

#include <optional>
#include <string>
#include <string_view>

#include "file_extension.h"
#include "messages.h"

namespace quintarel::cli {

// True when the name ends ".rtf" in any case.
bool namesRtf(std::string_view name);

// The usage error's text when `command` cannot write a file named `name`;
// none when it can ("-" is standard output, which every command can write).
std::optional<std::string> outputNameFault(std::string_view command, std::string_view name,
                                           messages::Language language);

// True when export's output is a folder for its frames: a name ending "/",
// or a folder that is there.
bool exportsToFolder(const std::string& name);

}  // namespace quintarel::cli
