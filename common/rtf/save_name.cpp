#include "save_name.h"

#include "shift_jis.h"

namespace quintarel {

std::string nameToSave(std::string_view chosen) {
    std::string name(chosen);
    // ".rtf" is ASCII, so its bytes at the end are its last four characters.
    const bool hasExtension = shiftJisLength(chosen) > 5 && chosen.ends_with(".rtf");
    if (!hasExtension) name += ".rtf";
    return name;
}

}  // namespace quintarel
