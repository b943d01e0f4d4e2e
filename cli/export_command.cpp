#include <cctype>
#include <ostream>

#include "bmp_writer.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "messages.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "png_writer.h"

namespace quintarel::cli {

int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    try {
        const WorkingPicture picture =
            loadReduced(request.picture, request.reductions, request.transparentAs);
        std::string extension = fileExtension(request.output);
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto bytes = extension == "png" ? encodePng(picture) : encodeBmp24(picture);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (request.output == "-")
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        else
            writeFileReplacing(request.output, text);
        return 0;
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
