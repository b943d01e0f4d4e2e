#include <algorithm>
#include <filesystem>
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

// Where frame `index` of `count` goes when the output names several files:
// "%d" in the name replaced by the index, or in a folder NAME-INDEX.png (the
// index padded as a frame's listing is). None for one file.
std::optional<std::string> frameOutput(const ExportRequest& request, std::int64_t index,
                                       std::int64_t count) {
    const std::string& output = request.output;
    if (const auto at = output.find("%d"); at != std::string::npos)
        return std::string(output).replace(at, 2, std::to_string(index));
    if (!exportsToFolder(output)) return std::nullopt;
    const std::string number = std::to_string(index);
    const std::string digits = std::to_string(std::max<std::int64_t>(count - 1, 0));
    const std::string padded =
        std::string(digits.size() - std::min(digits.size(), number.size()), '0') + number;
    return (std::filesystem::path(output) /
            (std::filesystem::path(request.picture).stem().string() + "-" + padded + ".png"))
        .string();
}

// The picture (or frame) after its reductions and palette, written to `output`.
int exportPicture(const ExportRequest& request, const std::vector<PixelColour>& palette,
                  WorkingPicture picture, const std::string& output, std::ostream& out,
                  std::ostream& err) {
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
    if (output != "-") file.emplace(output);
    const auto write = [&](std::string_view bytes) {
        if (file)
            file->write(bytes);
        else
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    // In pieces: a large picture's file is never held whole. Under
    // `clear` the transparent pixels keep alpha 0, so that a preview shows them.
    const bool clear = request.transparentAs.as == TransparentAs::Clear;
    if (writtenCodec(output) == PictureCodec::Png)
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
}

// Every frame (or the one --frame names) to a file of its own.
int exportFrames(const ExportRequest& request, const std::vector<PixelColour>& palette,
                 std::ostream& out, std::ostream& err) {
    const auto one = [&](WorkingPicture picture, std::int64_t index, std::int64_t count) {
        const std::string output = *frameOutput(request, index, count);
        if (refuseOutputOverInput(err, readFrom(request.picture), {output}, request.language))
            return 1;
        if (exportsToFolder(request.output)) {
            std::error_code ignored;  // a folder not made fails the write, with its reason
            std::filesystem::create_directories(request.output, ignored);
        }
        return exportPicture(request, palette, std::move(picture), output, out, err);
    };
    auto frames = openPictureFrames(request.picture);
    if (!frames) {
        if (request.frame.value_or(0) != 0) throw PlatformError(messages::NoFrameInRange, "1");
        return one(loadAnyPicture(request.picture, request.transparentAs), 0, 1);
    }
    std::int64_t count = 0;
    FrameFacts facts;
    while (frames->next(nullptr, request.transparentAs, facts)) ++count;
    if (request.frame && *request.frame >= count)
        throw PlatformError(messages::NoFrameInRange, std::to_string(count));
    frames = openPictureFrames(request.picture);
    WorkingPicture frame;
    int status = 0;
    for (std::int64_t index = 0; frames->next(&frame, request.transparentAs, facts); ++index) {
        if (request.frame && index != *request.frame) continue;
        status = std::max(status, one(std::move(frame), index, count));
        if (request.frame) break;
    }
    return status;
}

}  // namespace

int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    const bool several = frameOutput(request, 0, 1).has_value();
    if (!several && request.output != "-" &&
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
        if (several) return exportFrames(request, palette, out, err);
        WorkingPicture picture =
            request.frame ? loadFrame(request.picture, *request.frame, request.transparentAs)
                          : loadAnyPicture(request.picture, request.transparentAs);
        return exportPicture(request, palette, std::move(picture), request.output, out, err);
    } catch (...) {
        return reportFailure(err, request.picture, caughtMessage(request.language));
    }
}

}  // namespace quintarel::cli
