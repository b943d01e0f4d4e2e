#pragma once
// The saved document: the text box's lines as RTF paragraphs in the window
// font. Whatever the user typed into the box survives: RTF's special
// characters are escaped and every non-ASCII character is written as \uN.

#include <string>
#include <string_view>
#include <vector>

namespace quintarel {

// The document in pieces, for writing it out as the lines come: the header,
// one paragraph for each line, the footer. Lines are UTF-8 without line breaks.
std::string_view rtfHeader();
void appendRtfParagraph(std::string& out, std::string_view line);
std::string_view rtfFooter();

// The whole document at once: the pieces joined.
std::string rtfDocument(const std::vector<std::string_view>& lines);

}  // namespace quintarel
