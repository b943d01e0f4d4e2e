#pragma once
// Where a listing command writes: one file, standard output, or a file per
// picture in a folder.

#include <optional>
#include <string>

namespace quintarel::cli {

struct BatchOutputs {
    std::optional<std::string> output;  // one picture; standard output when absent
    std::optional<std::string> outDir;  // DIR/NAME.txt, or NAME.rtf with `rtf`
    bool rtf = false;
    bool keepFolders = false;  // DIR/PATH/NAME.txt, PATH the picture's folder as given
};

}  // namespace quintarel::cli
