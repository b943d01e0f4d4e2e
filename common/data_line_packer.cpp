/*
 * Sets up the line buffer and closes sections that have no last-value mark.
 */
#include "data_line_packer.h"

namespace quintarel {

DataLinePacker::DataLinePacker(LineSink& sink, bool hexadecimal)
    : sink_(sink), hexadecimal_(hexadecimal) {
    line_.reserve(Prefix.size() + 80);
    line_ = Prefix;
}

void DataLinePacker::closeSection() {
    const std::string_view pending = std::string_view(line_).substr(Prefix.size());
    // A lone "," is the separator left behind by a line that was just written, not a value.
    if (!pending.empty() && pending != ",") sink_.addLine(line_);
    startSection();
}

}  // namespace quintarel
