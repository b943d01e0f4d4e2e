#include <optional>
#include <ostream>

#include "bmp_writer.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "messages.h"
#include "output_name.h"
#include "platform_error.h"
#include "png_writer.h"

namespace quintarel::cli {

int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    if (request.output != "-" &&
        refuseOutputOverInput(err, readFrom(request.picture), {request.output}, request.language))
        return 1;
    try {
        const WorkingPicture picture =
            loadReduced(request.picture, request.reductions, request.transparentAs);
        std::optional<ReplacingFile> file;
        if (request.output != "-") file.emplace(request.output);
        const auto write = [&](std::string_view bytes) {
            if (file)
                file->write(bytes);
            else
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        if (lowerExtension(request.output) == "png") {
            const auto bytes = encodePng(picture);
            write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        } else {
            writeBmp24(picture, write);  // in pieces: a large picture's file is never held whole
        }
        if (file) file->commit();
        return 0;
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
