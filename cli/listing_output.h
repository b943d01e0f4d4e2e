#pragma once
// Where a finished listing goes: standard output, a text file, or an RTF
// document when the name ends ".rtf". Files are replaced only when complete.

#include <iosfwd>
#include <optional>
#include <string>

#include "text_box_lines.h"

namespace quintarel::cli {

// Throws PlatformError when the file cannot be written.
void deliverListing(const TextBoxLines& lines, const std::optional<std::string>& output,
                    std::ostream& out);

}  // namespace quintarel::cli
