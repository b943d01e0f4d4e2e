#pragma once
// A file name's extension, and its one case folding: every choice of format by
// name (pictures, palettes, the listing's RTF) compares lower-case extensions.

#include <string>
#include <string_view>

namespace quintarel {

// The text after the last "." of the file name's last component, without the
// dot; empty when there is none.
std::string fileExtension(std::string_view fileName);

// ASCII letters in lower case, every other byte as it is (a UTF-8 name's
// bytes are never folded).
std::string lowerAscii(std::string_view text);

// fileExtension in lower case.
std::string lowerExtension(std::string_view fileName);

}  // namespace quintarel
