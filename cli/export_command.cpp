#include <optional>
#include <ostream>

#include "bmp_writer.h"
#include "cli_messages.h"
#include "colour_budget.h"
#include "colour_table_source.h"
#include "command_support.h"
#include "commands.h"
#include "file_writer.h"
#include "messages.h"
#include "missing_colours.h"
#include "nearest_colour.h"
#include "output_name.h"
#include "palette_notes.h"
#include "picture_formats.h"
#include "picture_input.h"
#include "picture_loader.h"
#include "platform_error.h"
#include "png_writer.h"
#include "shared_table.h"

namespace quintarel::cli {

namespace {

// Frame `index` of an animation, composed on the frames before it; a picture
// of one frame (any other kind) has frame 0 alone.
WorkingPicture loadFrame(const std::string& path, std::int64_t index, AlphaRule transparentAs) {
    const auto frames = openPictureFrames(path);
    std::int64_t count = 0;
    if (!frames) {
        if (index == 0) return loadAnyPicture(path, transparentAs);
        count = 1;
    } else {
        WorkingPicture frame;
        FrameFacts facts;
        while (frames->next(&frame, transparentAs, facts))
            if (count++ == index) return frame;
    }
    throw PlatformError(messages::NoFrameInRange, std::to_string(count));
}

}  // namespace

int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    if (request.output != "-" &&
        refuseOutputOverInput(err, readFrom(request.picture), {request.output}, request.language))
        return 1;
    // With a palette: its colours, reduced as the picture is.
    std::vector<PixelColour> palette;
    if (request.palette) {
        TableSource source;
        source.reductions = request.reductions;
        source.transparentAs = request.transparentAs;
        source.language = request.language;
        source.clearSlot = request.clearSlot;
        auto taken = takePalette({*request.palette}, source);
        if (const auto* failure = std::get_if<PaletteFailure>(&taken))
            return reportFailure(err, failure->input, failure->message);
        palette = std::move(std::get<std::vector<PixelColour>>(taken));
    }
    try {
        WorkingPicture picture =
            request.frame ? loadFrame(request.picture, *request.frame, request.transparentAs)
                          : loadAnyPicture(request.picture, request.transparentAs);
        const PictureSize size = takeSize(picture);
        if (request.palette)
            if (auto fault = clearSlotFault(picture, size, palette, request.language))
                return reportFailure(err, request.picture, *fault);
        // With --colours the palette's colours are kept and others chosen beside them.
        const bool chosen = request.budget.colours.has_value();
        if (request.palette && !request.nearest && !chosen) {
            const auto missing =
                findMissingColours(picture, size, request.reductions, sharedTable(palette));
            if (!missing.empty())
                return reportFailure(err, request.picture,
                                     missingColoursMessage(missing, request.language));
        }
        const bool asRead = mapsFromColoursAsRead(request.budget, request.reductions);
        if (!asRead)
            for (const Reduction reduction : request.reductions)
                reduceColours(picture, size, reduction);
        const Budgeted done = applyBudget(picture, request.budget, palette, asRead);
        Moved moved;
        if (request.nearest && !chosen) moved = moveToNearest(picture, size, palette);
        std::optional<ReplacingFile> file;
        if (request.output != "-") file.emplace(request.output);
        const auto write = [&](std::string_view bytes) {
            if (file)
                file->write(bytes);
            else
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        // In pieces: a large picture's file is never held whole. Under
        // `clear` the transparent pixels keep alpha 0, so that a preview shows them.
        const bool clear = request.transparentAs.as == TransparentAs::Clear;
        if (writtenCodec(request.output) == PictureCodec::Png)
            writePng(picture, clear ? std::optional<PixelColour>(ClearPixel) : std::nullopt, write);
        else
            writeBmp24(picture, write);
        if (file) file->commit();
        if (done.autoStep && !request.quiet)
            err << "quintarel: " << request.picture << ": "
                << autoNote(*done.autoStep, request.language) << '\n';
        if (moved.pixels > 0 && !request.quiet)
            err << "quintarel: " << request.picture << ": " << movedNote(moved, request.language)
                << '\n';
        return 0;
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
