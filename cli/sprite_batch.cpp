#include "sprite_batch.h"

#include <filesystem>
#include <ostream>

#include "cli_messages.h"
#include "command_support.h"
#include "listing_output.h"
#include "picture_batch.h"
#include "sprite_padding.h"
#include "tile_grid.h"

namespace quintarel::cli {

namespace {

// Listings one after another on one output: each listing's first line, which
// would replace the listing so far, is added after it instead.
class OneAfterAnother : public LineSink {
  public:
    explicit OneAfterAnother(LineSink& to) : to_(to) {}
    void clear() override {}
    void replaceAll(std::string_view line) override { to_.addLine(line); }
    void addLine(std::string_view line) override { to_.addLine(line); }

  private:
    LineSink& to_;
};

WorkingPicture shaped(WorkingPicture picture, const SpriteShape& shape) {
    if (shape.pad) return padToSpriteWidth(picture);
    return picture;  // moved out, not copied as a conditional's operand would be
}

// With --out-dir an output's folder is made just before its file is opened,
// so that a batch in which every picture fails leaves no folder behind.
template <typename List>
std::optional<std::string> listInto(const List& list, const std::optional<std::string>& output,
                                    const BatchOutputs& outputs, std::ostream& to) {
    std::optional<std::string> folder;
    if (outputs.outDir && output) folder = std::filesystem::path(*output).parent_path().string();
    ListingOutput listing(output, to, folder);
    if (auto failure = list(listing.target())) return failure;
    listing.commit();
    return std::nullopt;
}

std::optional<std::string> listInto(const ListPicture& list, const std::string& name,
                                    const WorkingPicture& picture,
                                    const std::optional<std::string>& output,
                                    const BatchOutputs& outputs, std::ostream& to) {
    return listInto([&](const ListingTarget& target) { return list(name, picture, target); },
                    output, outputs, to);
}

// "-06": a cell's index, padded with zeros to the digits of the largest.
std::string cellSuffix(std::int64_t index, std::int64_t largest) {
    const std::string number = std::to_string(index);
    std::string suffix(std::to_string(largest).size() + 1, '0');
    suffix.front() = '-';
    suffix.replace(suffix.size() - number.size(), number.size(), number);
    return suffix;
}

// Every sheet's cells, each to its own file: the sheets in order, the cells
// of one sheet spread over the cores.
int runCellsToFiles(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                    std::ostream& out, std::ostream& err) {
    const TileGrid& grid = *batch.shape.tiles;
    int status = 0;
    WrittenFiles written;
    for (const auto& path : batch.pictures) {
        WorkingPicture sheet;
        std::vector<std::int64_t> cells;
        try {
            sheet = load(path);
            cells = cellsToList(sheet, batch.shape, path, batch.language, err);
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(batch.language));
            continue;
        }
        const TileLayout layout = layTiles(sheet.width(), sheet.height(), grid);
        std::vector<BatchItem> items;
        std::vector<std::string> files;
        for (const std::int64_t cell : cells) {
            const std::string suffix = cellSuffix(cell, layout.cellCount() - 1);
            items.push_back(
                {cellName(path, cell, batch.language), outputFor(path, batch.outputs, suffix)});
            files.push_back(*items.back().output);
        }
        if (refuseOutputOverInput(err, batch.inputs, files, batch.language)) {
            status = 1;
            continue;
        }
        const auto listOne = [&](std::size_t item, const std::optional<std::string>& output,
                                 std::ostream& to) {
            const WorkingPicture cell =
                shaped(cutCell(sheet, grid, layout, cells[item]), batch.shape);
            return listInto(list, items[item].name, cell, output, batch.outputs, to);
        };
        if (runBatchItems(items, batch.outputs, batch.language, listOne, written, out, err) != 0)
            status = 1;
    }
    return status;
}

// Every sheet's cells one after another on standard output or one file,
// which is written only when every cell was listed.
int runCellsInOrder(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                    std::ostream& out, std::ostream& err) {
    const TileGrid& grid = *batch.shape.tiles;
    int status = 0;
    ListingOutput listing(batch.outputs.output, out);
    OneAfterAnother lines(listing.sink());
    const ListingTarget whole = listing.target();
    const ListingTarget target{lines, whole.bytes, whole.lineEnd, whole.twoThreadsFrom,
                               whole.coresFree};
    for (const auto& path : batch.pictures) {
        try {
            const WorkingPicture sheet = load(path);
            const TileLayout layout = layTiles(sheet.width(), sheet.height(), grid);
            for (const std::int64_t cell :
                 cellsToList(sheet, batch.shape, path, batch.language, err)) {
                try {
                    const WorkingPicture picture =
                        shaped(cutCell(sheet, grid, layout, cell), batch.shape);
                    const std::string name = cellName(path, cell, batch.language);
                    if (auto failure = list(name, picture, target))
                        status = reportFailure(err, name, *failure);
                } catch (...) {
                    status = reportFailure(err, cellName(path, cell, batch.language),
                                           caughtMessage(batch.language));
                }
            }
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(batch.language));
        }
    }
    if (status == 0 || !batch.outputs.output) listing.commit();
    return status;
}

// How many frames the animation at `path` holds, read and checked without
// drawing them; none when its kind holds one picture.
std::optional<std::int64_t> frameCount(const FrameReading& reading, const std::string& path) {
    if (!reading.open || path == "-") return std::nullopt;
    const auto frames = reading.open(path);
    if (!frames) return std::nullopt;
    std::int64_t count = 0;
    FrameFacts facts;
    while (frames->next(nullptr, reading.transparentAs, facts)) ++count;
    return count;
}

// Whether any picture is an animation to be listed frame by frame.
bool listsFrames(const ShapedBatch& batch) {
    if (!batch.frames.open || batch.shape.tiles) return false;
    for (const auto& path : batch.pictures) {
        if (path == "-") continue;
        std::unique_ptr<FrameSource> frames;
        try {
            frames = batch.frames.open(path);
        } catch (...) {
            continue;  // the picture's own listing reports it
        }
        if (!frames) continue;
        if (batch.shape.frames) return true;
        try {
            FrameFacts facts;
            if (frames->next(nullptr, batch.frames.transparentAs, facts) &&
                frames->next(nullptr, batch.frames.transparentAs, facts))
                return true;
        } catch (...) {
            return true;  // a damaged animation is reported frame by frame
        }
    }
    return false;
}

// Each animation's frames listed as pictures of their own (NAME-INDEX, the
// index padded as a cell's is), composed one at a time in order; any other
// picture as it is. Pictures one after another, in order.
int runFrames(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
              std::ostream& out, std::ostream& err) {
    int status = 0;
    WrittenFiles written;
    std::optional<ListingOutput> inOrder;
    std::optional<OneAfterAnother> lines;
    std::optional<ListingTarget> target;
    if (!batch.outputs.outDir) {
        inOrder.emplace(batch.outputs.output, out);
        lines.emplace(inOrder->sink());
        const ListingTarget whole = inOrder->target();
        target.emplace(ListingTarget{*lines, whole.bytes, whole.lineEnd, whole.twoThreadsFrom,
                                     whole.coresFree});
    }
    // One picture (or frame) listed under `name`, to its own file or in turn.
    const auto listOne = [&](const std::string& name, const std::string& suffixOf,
                             std::string_view suffix, const WorkingPicture& picture) {
        if (!batch.outputs.outDir) {
            if (auto failure = list(name, picture, *target))
                status = reportFailure(err, name, *failure);
            return;
        }
        const std::vector<BatchItem> items{{name, outputFor(suffixOf, batch.outputs, suffix)}};
        if (refuseOutputOverInput(err, batch.inputs, {*items[0].output}, batch.language)) {
            status = 1;
            return;
        }
        const auto listItem = [&](std::size_t, const std::optional<std::string>& output,
                                  std::ostream& to) {
            return listInto(list, name, picture, output, batch.outputs, to);
        };
        if (runBatchItems(items, batch.outputs, batch.language, listItem, written, out, err) != 0)
            status = 1;
    };
    for (const auto& path : batch.pictures) {
        try {
            const auto count = frameCount(batch.frames, path);
            if (!count || (*count == 1 && !batch.shape.frames)) {
                listOne(path, path, {}, shaped(load(path), batch.shape));
                continue;
            }
            const FrameRange range = batch.shape.frames.value_or(FrameRange{0, *count - 1});
            if (range.first >= *count) {
                status = reportFailure(err, path,
                                       messages::format(messages::NoFrameInRange.in(batch.language),
                                                        std::to_string(*count)));
                continue;
            }
            const auto frames = batch.frames.open(path);
            WorkingPicture frame;
            FrameFacts facts;
            for (std::int64_t index = 0; index <= std::min(range.last, *count - 1); ++index) {
                // The frames before the range are drawn too: each is composed on them.
                if (!frames->next(&frame, batch.frames.transparentAs, facts)) break;
                if (index < range.first) continue;
                const std::string name = frameName(path, index, batch.language);
                try {
                    listOne(name, path, cellSuffix(index, *count - 1),
                            shaped(batch.frames.ready(std::move(frame)), batch.shape));
                } catch (...) {
                    status = reportFailure(err, name, caughtMessage(batch.language));
                }
            }
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(batch.language));
        }
    }
    if (inOrder && (status == 0 || !batch.outputs.output)) inOrder->commit();
    return status;
}

}  // namespace

std::string frameName(const std::string& animation, std::int64_t index,
                      messages::Language language) {
    return messages::format(messages::FrameOfAnimation.in(language), animation) +
           std::to_string(index);
}

std::string cellName(const std::string& sheet, std::int64_t index, messages::Language language) {
    return messages::format(messages::CellOfSheet.in(language), sheet) + std::to_string(index);
}

std::vector<std::int64_t> cellsToList(const WorkingPicture& sheet, const SpriteShape& shape,
                                      const std::string& name, messages::Language language,
                                      std::ostream& err) {
    const TileGrid& grid = *shape.tiles;
    sheet.pixelData();  // an icon or metafile has no cells
    const TileLayout layout = layTiles(sheet.width(), sheet.height(), grid);
    if (layout.leftOverColumns > 0 || layout.leftOverRows > 0) {
        const std::string columns = messages::format(messages::LeftOverColumns.in(language),
                                                     std::to_string(layout.leftOverColumns));
        const std::string rows = messages::format(messages::LeftOverRows.in(language),
                                                  std::to_string(layout.leftOverRows));
        const std::string what =
            layout.leftOverColumns == 0 ? rows
            : layout.leftOverRows == 0
                ? columns
                : messages::format(messages::LeftOverBoth.in(language), columns) + rows;
        reportFailure(err, name, messages::format(messages::LeftOver.in(language), what));
    }
    std::vector<std::int64_t> cells;
    for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell)
        if (!shape.skipEmpty || !whollyClear(cutCell(sheet, grid, layout, cell)))
            cells.push_back(cell);
    return cells;
}

int runShapedBatch(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                   std::ostream& out, std::ostream& err, const StreamedListing& streamed) {
    if (listsFrames(batch)) return runFrames(batch, load, list, out, err);
    if (batch.shape.tiles)
        return batch.outputs.outDir ? runCellsToFiles(batch, load, list, out, err)
                                    : runCellsInOrder(batch, load, list, out, err);
    const auto listOne = [&](const std::string& path, const std::optional<std::string>& output,
                             std::ostream& to) {
        if (streamed.open && !batch.shape.pad)
            if (const auto rows = streamed.open(path))
                return listInto(
                    [&](const ListingTarget& target) { return streamed.list(path, *rows, target); },
                    output, batch.outputs, to);
        return listInto(list, path, shaped(load(path), batch.shape), output, batch.outputs, to);
    };
    return runPictureBatch(batch.pictures, batch.outputs, batch.language, listOne, out, err);
}

}  // namespace quintarel::cli
