#include "listing_output.h"

#include <ostream>

#include "file_writer.h"
#include "rtf_writer.h"

namespace quintarel::cli {

void deliverListing(const TextBoxLines& lines, const std::optional<std::string>& output,
                    std::ostream& out) {
    if (!output) {
        out.write(lines.text().data(), static_cast<std::streamsize>(lines.text().size()));
        return;
    }
    if (output->ends_with(".rtf")) {
        writeFileReplacing(*output, rtfDocument(lines.lines()));
    } else {
        writeFileReplacing(*output, lines.text());
    }
}

}  // namespace quintarel::cli
