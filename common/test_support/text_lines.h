#pragma once
// A text box's lines as strings, so that a test can compare them with a list.

#include <string>
#include <vector>

#include "text_box_lines.h"

namespace quintarel::testing {

inline std::vector<std::string> linesOf(const TextBoxLines& box) {
    std::vector<std::string> out;
    for (auto line : box.lines()) out.emplace_back(line);
    return out;
}

}  // namespace quintarel::testing
