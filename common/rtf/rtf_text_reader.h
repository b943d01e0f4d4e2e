#pragma once
// Our own RTF documents read back into their text: one line per paragraph,
// with the escapes the writer makes (\'xx, \uN with its fallback, \tab,
// \\, \{, \}) undone. Not a general RTF reader: groups that are not text
// (the font table, any "\*" destination) are skipped and other control
// words are ignored.

#include <string>
#include <string_view>

namespace quintarel {

// True when the bytes begin as an RTF document does: "{\rtf".
bool isRtfDocument(std::string_view bytes);

// The document's text as UTF-8, each paragraph followed by "\n"; text after
// the last paragraph mark ends without one. Throws
// PlatformError(RtfUnbalanced) when the groups do not close as they open.
std::string rtfPlainText(std::string_view rtf);

}  // namespace quintarel
