#include <cctype>
#include <ostream>

#include "bmp_writer.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "messages.h"
#include "missing_colours.h"
#include "nearest_colour.h"
#include "palette_notes.h"
#include "picture_input.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "png_writer.h"
#include "shared_table.h"

namespace quintarel::cli {

int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    // With a palette: its colours, reduced as the picture is.
    std::vector<PixelColour> palette;
    if (request.palette) {
        const TableSource source{request.reductions, request.transparentAs, request.language};
        auto taken = takePalette({*request.palette}, source);
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        palette = std::move(std::get<std::vector<PixelColour>>(taken));
    }
    try {
        WorkingPicture picture = loadAnyPicture(request.picture, request.transparentAs);
        const PictureSize size = takeSize(picture);
        if (request.palette && !request.nearest) {
            const auto missing =
                findMissingColours(picture, size, request.reductions, sharedTable(palette));
            if (!missing.empty())
                return reportFailure(err, request.picture,
                                     missingColoursMessage(missing, request.language));
        }
        for (const Reduction reduction : request.reductions)
            reduceColours(picture, size, reduction);
        Moved moved;
        if (request.nearest) moved = moveToNearest(picture, size, palette);
        std::string extension = fileExtension(request.output);
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto bytes = extension == "png" ? encodePng(picture) : encodeBmp24(picture);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (request.output == "-")
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        else
            writeFileReplacing(request.output, text);
        if (moved.pixels > 0 && !request.quiet)
            err << "quintarel: " << request.picture << ": " << movedNote(moved, request.language)
                << '\n';
        return 0;
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
