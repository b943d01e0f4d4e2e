#pragma once
// The name a save writes to: ".rtf" is added unless the chosen name already
// ends with it.

#include <string>
#include <string_view>

namespace quintarel {

// ".rtf" is left off only when the name is longer than 5 Shift-JIS bytes and
// ends exactly (case-sensitively) with ".rtf": "a.RTF" becomes "a.RTF.rtf".
std::string nameToSave(std::string_view chosen);

}  // namespace quintarel
