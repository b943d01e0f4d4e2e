#pragma once
// Checks that an RTF file holds the given lines as paragraphs, in order.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text_box_lines.h"

namespace quintarel::testing {

// Each of `lines`, as written in RTF, followed by \par, one after the other.
inline void expectParagraphs(const std::string& rtf, const std::vector<std::string>& lines) {
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::string paragraph = line + "\\par";
        const std::size_t found = rtf.find(paragraph, at);
        ASSERT_NE(found, std::string::npos) << paragraph;
        at = found + paragraph.size();
    }
}

// The same for the lines of a text, separated by "\n".
inline void expectTextParagraphs(const std::string& rtf, std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : splitLines(text)) lines.emplace_back(line);
    expectParagraphs(rtf, lines);
}

}  // namespace quintarel::testing
