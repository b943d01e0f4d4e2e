#pragma once
// Where a listing's lines go: the window's text box, or the command line's output.

#include <string_view>

namespace quintarel {

class LineSink {
  public:
    virtual ~LineSink() = default;
    // Leaves no line.
    virtual void clear() = 0;
    // Leaves exactly this one line.
    virtual void replaceAll(std::string_view line) = 0;
    // Adds a new last line. A sink that is full throws PlatformError.
    virtual void addLine(std::string_view line) = 0;
};

}  // namespace quintarel
