#include <new>
#include <ostream>

#include "bmp_writer.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel::cli {

int runExport(const ExportRequest& request, std::ostream&, std::ostream& err) {
    try {
        const WorkingPicture picture = loadReduced(request.picture, request.reductions);
        const auto bytes = encodeBmp24(picture);
        writeFileReplacing(request.output,
                           {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        return 0;
    } catch (const PlatformError& e) {
        return reportFailure(err, request.picture, e.message(request.language));
    } catch (const std::bad_alloc&) {
        return reportFailure(err, request.picture, messages::OutOfMemory.in(request.language));
    }
}

}  // namespace quintarel::cli
