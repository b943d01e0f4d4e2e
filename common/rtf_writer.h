#pragma once
// The saved document: the text box's lines as RTF paragraphs in the window
// font. Whatever the user typed into the box survives: RTF's special
// characters are escaped and every non-ASCII character is written as \uN.

#include <string>
#include <string_view>
#include <vector>

namespace quintarel {

// Lines are UTF-8 without line breaks.
std::string rtfDocument(const std::vector<std::string_view>& lines);

}  // namespace quintarel
