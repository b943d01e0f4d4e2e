#pragma once
// The listing's lines gathered in memory: the text box fills its widget from
// them in one go (the command line streams its lines instead, through
// StreamingLineSink). The text box has a
// capacity; a line that no longer fits raises the text box's error.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"

namespace quintarel {

// Enough for the direct listing of a 2048 x 2048 picture (about 18 million).
inline constexpr std::size_t TextBoxCapacity = std::size_t{32} * 1024 * 1024;
inline constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

class TextBoxLines : public LineSink {
  public:
    // `capacity` counts characters, one for each line break included.
    explicit TextBoxLines(std::size_t capacity = TextBoxCapacity) : capacity_(capacity) {}

    void clear() override;
    void replaceAll(std::string_view line) override;
    void addLine(std::string_view line) override;

    // Every line followed by "\n".
    const std::string& text() const { return text_; }
    // The lines joined by "\n", without a final one: what the box shows.
    std::string_view boxText() const;
    std::size_t lineCount() const { return lineCount_; }
    std::vector<std::string_view> lines() const;

  private:
    std::size_t capacity_;
    std::string text_;
    std::size_t lineCount_ = 0;
};

// Splits a box's text at "\n" into lines; an empty text has no line.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace quintarel
