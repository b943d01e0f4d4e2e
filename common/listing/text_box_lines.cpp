/*
 * Gathers lines in one string, each followed by '\n', and counts them. boxText and lines return
 * views into that string, which stay good only until it next changes. splitLines cuts given text
 * the same way.
 */
#include "text_box_lines.h"

#include <algorithm>

#include "large_buffer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {

void TextBoxLines::clear() {
    text_.clear();
    lineCount_ = 0;
}

void TextBoxLines::replaceAll(std::string_view line) {
    clear();
    addLine(line);
}

void TextBoxLines::addLine(std::string_view line) {
    // The line and its '\n' must both fit. With capacity 10 and 6 characters held, a 4-character
    // line throws, since it would make 11.
    if (line.size() >= capacity_ - text_.size()) throw PlatformError(messages::LineInsertError);
    // Grow in large steps: a big listing has hundreds of thousands of lines.
    if (text_.capacity() - text_.size() <= line.size())
        growLarge(text_, std::max<std::size_t>(text_.capacity() * 2, 1 << 16));
    text_.append(line);
    text_ += '\n';
    ++lineCount_;
}

std::string_view TextBoxLines::boxText() const {
    std::string_view t = text_;
    if (!t.empty()) t.remove_suffix(1);
    return t;
}

std::vector<std::string_view> TextBoxLines::lines() const {
    std::vector<std::string_view> out;
    out.reserve(lineCount_);
    std::string_view rest = text_;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        out.push_back(rest.substr(0, end));
        // Every stored line ends in '\n', so find never gives npos here.
        rest.remove_prefix(end + 1);
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    for (;;) {
        const auto end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace quintarel
