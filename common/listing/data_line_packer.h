#pragma once
// Joins number texts into "Data " lines: a line is written once its text
// passes 62 characters, or at the last value of a section that closes there.
// In decimal mode a "," follows every value, also the one that ended a line,
// so that continuation lines begin with ",".

#include <cstdint>
#include <string>
#include <string_view>

#include "line_sink.h"
#include "listing_vocabulary.h"
#include "number_text.h"

namespace quintarel {

class DataLinePacker {
  public:
    DataLinePacker(LineSink& sink, bool hexadecimal);

    // Starts a section: the pending text is empty.
    void startSection() { length_ = Prefix.size(); }

    // Adds one value's number text. `lastOfSection` marks the last value of a
    // section that closes at its last value.
    void add(std::int32_t value, int minDigits, bool lastOfSection) {
        length_ = static_cast<std::size_t>(
            writeNumberText(line_ + length_, value, minDigits, hexadecimal_) - line_);
        finishValue(lastOfSection);
    }

    // Closes a section that has no last-value mark.
    void closeSection();

  private:
    static constexpr std::string_view Prefix = DataPrefix;
    static constexpr std::size_t FullPending = 62;  // a line is written past this

    void finishValue(bool lastOfSection) {
        const std::size_t pending = length_ - Prefix.size();
        // After the section's last value the line ends too: starting afresh
        // keeps the buffer bounded should values follow anyway.
        if (lastOfSection || pending > FullPending) {
            sink_.addLine(text());
            length_ = Prefix.size();
        }
        if (!hexadecimal_) line_[length_++] = ',';
    }
    std::string_view text() const { return {line_, length_}; }

    LineSink& sink_;
    bool hexadecimal_;
    // "Data " and the pending text. It never passes 62 characters before a
    // value and its separator are added, so it fits with room to spare.
    char line_[Prefix.size() + FullPending + MaxNumberTextLength + 2];
    std::size_t length_;
};

}  // namespace quintarel
