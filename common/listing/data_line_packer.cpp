/*
 * Sets up the packer's line buffer and writes out a section's leftover text.
 */
#include "data_line_packer.h"

namespace quintarel {

DataLinePacker::DataLinePacker(LineSink& sink, bool hexadecimal)
    : sink_(sink), hexadecimal_(hexadecimal), length_(Prefix.size()) {
    Prefix.copy(line_, Prefix.size());
}

void DataLinePacker::closeSection() {
    const std::string_view pending = text().substr(Prefix.size());
    // A lone "," is only the decimal separator left after a line was written.
    if (!pending.empty() && pending != ",") sink_.addLine(text());
    startSection();
}

}  // namespace quintarel
