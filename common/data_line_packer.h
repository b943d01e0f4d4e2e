#pragma once
// Joins number texts into "Data " lines: a line is written once its text
// passes 62 characters, or at the last value of a section that closes there.
// In decimal mode a "," follows every value, also the one that ended a line,
// so that continuation lines begin with ",".

#include <cstdint>
#include <string>
#include <string_view>

#include "line_sink.h"
#include "number_text.h"

namespace quintarel {

class DataLinePacker {
public:
    DataLinePacker(LineSink& sink, bool hexadecimal);

    // Starts a section: the pending text is empty.
    void startSection() { line_.resize(Prefix.size()); }

    // Adds one value's number text. `lastOfSection` marks the last value of a
    // section that closes at its last value.
    void add(std::int32_t value, int minDigits, bool lastOfSection) {
        appendNumberText(line_, value, minDigits, hexadecimal_);
        finishValue(lastOfSection);
    }

    // Closes a section that has no last-value mark.
    void closeSection();

private:
    static constexpr std::string_view Prefix = "Data ";
    static constexpr std::size_t FullPending = 62;  // a line is written past this

    void finishValue(bool lastOfSection) {
        const std::size_t pending = line_.size() - Prefix.size();
        if (lastOfSection) {
            sink_.addLine(line_);
        } else if (pending > FullPending) {
            sink_.addLine(line_);
            line_.resize(Prefix.size());
        }
        if (!hexadecimal_) line_ += ',';
    }

    LineSink& sink_;
    bool hexadecimal_;
    std::string line_;  // "Data " followed by the pending text
};

}  // namespace quintarel
