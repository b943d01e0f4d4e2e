#include "sprite_batch.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include "bank_fault.h"
#include "cli_messages.h"
#include "command_support.h"
#include "file_writer.h"
#include "listing_output.h"
#include "native_path.h"
#include "picture_batch.h"
#include "picture_input.h"
#include "platform_error.h"
#include "sprite_padding.h"
#include "text_box_lines.h"
#include "tile_banks.h"
#include "tile_grid.h"
#include "tile_map.h"
#include "tile_set.h"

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
    if (outputs.outDir && output) folder = utf8Name(nativePath(*output).parent_path());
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

// How many cells are named, checked and listed at a time: memory and the
// time to the first file stay small however many cells a sheet has.
constexpr std::size_t CellWindow = 4096;

// The cells a sheet's files were written for, a bit for each cell: the
// cells of one sheet have names of their own, so only a later sheet of the
// same name (or a link among the outputs) meets one of them again. Any
// other file written is kept as WrittenFiles keeps it.
class CellFiles : public WrittenFiles {
  public:
    explicit CellFiles(messages::Language language) : language_(language) {}

    // A sheet's cells are named PREFIX + the index in `digits` digits + `ending`.
    void beginSheet(const std::string& sheet, const std::string& prefix, std::string ending,
                    std::size_t digits, std::int64_t cells) {
        sheets_.push_back({sheet, prefix, std::move(ending), digits,
                           std::vector<bool>(static_cast<std::size_t>(cells))});
    }
    // The cells of the items about to run, by item.
    void beginWindow(const std::vector<std::int64_t>& cells) { window_ = &cells; }

    std::optional<std::string> writerOf(const std::string& key) const override {
        if (auto writer = WrittenFiles::writerOf(key)) return writer;
        for (const Sheet& sheet : sheets_)
            if (const auto cell = sheet.cellOf(key); cell && sheet.written[*cell])
                return cellName(sheet.name, static_cast<std::int64_t>(*cell), language_);
        return std::nullopt;
    }
    void add(const std::string& key, std::size_t item, const std::string& name) override {
        Sheet& sheet = sheets_.back();
        const auto cell = static_cast<std::size_t>((*window_)[item]);
        if (sheet.cellOf(key) == cell) {
            sheet.written[cell] = true;
            return;
        }
        WrittenFiles::add(key, item, name);
    }

  private:
    struct Sheet {
        std::string name;
        std::string prefix;
        std::string ending;
        std::size_t digits;
        std::vector<bool> written;

        std::optional<std::size_t> cellOf(std::string_view key) const {
            if (key.size() != prefix.size() + digits + ending.size() || !key.starts_with(prefix) ||
                !key.ends_with(ending))
                return std::nullopt;
            std::size_t cell = 0;
            for (const char digit : key.substr(prefix.size(), digits)) {
                if (digit < '0' || digit > '9') return std::nullopt;
                cell = cell * 10 + static_cast<std::size_t>(digit - '0');
            }
            if (cell >= written.size()) return std::nullopt;
            return cell;
        }
    };
    messages::Language language_;
    std::vector<Sheet> sheets_;
    const std::vector<std::int64_t>* window_ = nullptr;
};

// Every sheet's cells, each to its own file: the sheets in order, the cells
// of one sheet a window at a time, each window spread over the cores.
int runCellsToFiles(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                    std::ostream& out, std::ostream& err) {
    const TileGrid& grid = *batch.shape.tiles;
    int status = 0;
    CellFiles written(batch.language);
    for (const auto& path : batch.pictures) {
        WorkingPicture sheet;
        TileLayout layout;
        try {
            sheet = load(path);
            layout = sheetLayout(sheet, batch.shape, path, batch.language, err);
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(batch.language));
            continue;
        }
        const std::int64_t largest = layout.cellCount() - 1;
        const std::string ending = batch.outputs.rtf ? ".rtf" : ".txt";
        const std::string dashed = outputNameKey(*outputFor(path, batch.outputs, "-"));
        written.beginSheet(path, dashed.substr(0, dashed.size() - ending.size()), ending,
                           std::to_string(largest).size(), layout.cellCount());
        std::vector<std::int64_t> cells;
        std::vector<BatchItem> items;
        const auto listOne = [&](std::size_t item, const std::optional<std::string>& output,
                                 std::ostream& to) {
            const WorkingPicture cell =
                shaped(cutCell(sheet, grid, layout, cells[item]), batch.shape);
            return listInto(list, items[item].name, cell, output, batch.outputs, to);
        };
        for (std::int64_t next = 0; next <= largest;) {
            cells.clear();
            items.clear();
            for (; next <= largest && cells.size() < CellWindow; ++next) {
                if (!cellListed(sheet, batch.shape, layout, next)) continue;
                cells.push_back(next);
                items.push_back({cellName(path, next, batch.language),
                                 outputFor(path, batch.outputs, cellSuffix(next, largest))});
            }
            written.beginWindow(cells);
            if (runBatchItems(items, batch.outputs, batch.language, listOne, written, out, err,
                              batch.inputs) != 0)
                status = 1;
        }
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
    const ListingTarget target{lines, whole.bytes, whole.lineEnd, whole.twoThreadsFrom};
    for (const auto& path : batch.pictures) {
        try {
            const WorkingPicture sheet = load(path);
            const TileLayout layout = sheetLayout(sheet, batch.shape, path, batch.language, err);
            for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell) {
                const std::string name = cellName(path, cell, batch.language);
                try {
                    if (!cellListed(sheet, batch.shape, layout, cell)) continue;
                    const WorkingPicture picture =
                        shaped(cutCell(sheet, grid, layout, cell), batch.shape);
                    if (auto failure = list(name, picture, target))
                        status = reportFailure(err, name, *failure);
                } catch (...) {
                    status = reportFailure(err, name, caughtMessage(batch.language));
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
        // A kind of one picture is not opened here: its own listing checks it.
        if (path == "-" || !mayHoldFrames(path)) continue;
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
        target.emplace(ListingTarget{*lines, whole.bytes, whole.lineEnd, whole.twoThreadsFrom});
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

// The tiles of every sheet, each the first cell it was met as, and each
// sheet's map of them.
struct TileRun {
    struct Tile {
        WorkingPicture picture;  // as shaped
        std::size_t sheet;
        std::int64_t cell;
        CellPlace place;
        std::vector<PixelColour> colours;  // with --banks, as listed
    };
    struct SheetMap {
        std::size_t sheet;
        TileMap map;
    };
    std::vector<Tile> tiles;
    std::vector<SheetMap> maps;
    TileBanks banks;      // with --banks
    bool frames = false;  // each picture one cell: a tile is named by its picture
    int status = 0;
};

// Without --tile, every picture one cell of one frame map: a picture like an
// earlier one is placed as its tile. Pictures of another size than the first fail.
TileRun placeFrames(const ShapedBatch& batch, const LoadPicture& load, std::ostream& err) {
    TileRun run;
    run.frames = true;
    std::optional<TileSet> set;
    TileMap map;
    map.columns = static_cast<std::int32_t>(batch.pictures.size());
    map.rows = 1;
    for (std::size_t index = 0; index < batch.pictures.size(); ++index) {
        const std::string& path = batch.pictures[index];
        map.tiles.push_back(TileMap::NoTile);
        map.flips.push_back(0);
        try {
            WorkingPicture picture = shaped(load(path), batch.shape);
            picture.pixelData();  // an icon or metafile has no pixels to compare
            if (!set) {
                set.emplace(picture.width(), picture.height(), batch.shape.flips);
                map.cellWidth = picture.width();
                map.cellHeight = picture.height();
            } else if (picture.width() != map.cellWidth || picture.height() != map.cellHeight) {
                const std::string size =
                    std::to_string(picture.width()) + " x " + std::to_string(picture.height());
                const std::string first =
                    std::to_string(map.cellWidth) + " x " + std::to_string(map.cellHeight);
                run.status = reportFailure(
                    err, path,
                    messages::format(
                        messages::format(messages::FrameSizeDiffers.in(batch.language), size),
                        first));
                continue;
            }
            const TilePlacement placed =
                set->place(batch.listedForm ? batch.listedForm(picture) : picture);
            if (placed.first) run.tiles.push_back({std::move(picture), index, 0, {}, {}});
            map.tiles.back() = placed.tile;
            map.flips.back() = placed.flips;
        } catch (...) {
            run.status = reportFailure(err, path, caughtMessage(batch.language));
        }
    }
    map.tileCount = static_cast<std::int64_t>(run.tiles.size());
    if (set) run.maps.push_back({0, std::move(map)});
    return run;
}

// Every sheet cut and its cells placed, in the order given: with --unique a
// cell like an earlier tile is placed as it, else each cell listed is a tile.
TileRun placeTiles(const ShapedBatch& batch, const LoadPicture& load, std::ostream& err) {
    const TileGrid& grid = *batch.shape.tiles;
    TileRun run;
    std::optional<TileSet> set;
    for (std::size_t index = 0; index < batch.pictures.size(); ++index) {
        const std::string& path = batch.pictures[index];
        try {
            const WorkingPicture sheet = load(path);
            const TileLayout layout = sheetLayout(sheet, batch.shape, path, batch.language, err);
            TileMap map{layout.columns, layout.rows, 0, 0, 0, {}, {}, 0, 0, {}, {}};
            for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell) {
                if (!cellListed(sheet, batch.shape, layout, cell)) {
                    map.tiles.push_back(TileMap::NoTile);
                    map.flips.push_back(0);
                    continue;
                }
                WorkingPicture picture = shaped(cutCell(sheet, grid, layout, cell), batch.shape);
                TilePlacement placed{static_cast<std::int64_t>(run.tiles.size()), 0, true};
                std::optional<WorkingPicture> listed;
                const auto listedPicture = [&]() -> const WorkingPicture& {
                    if (!listed) listed = batch.listedForm ? batch.listedForm(picture) : picture;
                    return *listed;
                };
                if (batch.shape.unique) {
                    if (!set) set.emplace(picture.width(), picture.height(), batch.shape.flips);
                    placed = set->place(listedPicture());
                }
                if (placed.first) {
                    const std::int64_t column = cell % layout.columns;
                    const std::int64_t row = cell / layout.columns;
                    const CellPlace place{column, row,
                                          grid.margin + column * (grid.cellWidth + grid.spacing),
                                          grid.margin + row * (grid.cellHeight + grid.spacing)};
                    // The colours taken before the picture is moved into the tile.
                    std::vector<PixelColour> colours;
                    if (batch.shape.banks) colours = distinctColours(listedPicture());
                    run.tiles.push_back(
                        {std::move(picture), index, cell, place, std::move(colours)});
                }
                map.tiles.push_back(placed.tile);
                map.flips.push_back(placed.flips);
            }
            run.maps.push_back({index, std::move(map)});
        } catch (...) {
            run.status = reportFailure(err, path, caughtMessage(batch.language));
        }
    }
    const std::int32_t width = batch.shape.pad ? (grid.cellWidth + 7) / 8 * 8 : grid.cellWidth;
    for (auto& [sheet, map] : run.maps) {
        map.cellWidth = width;
        map.cellHeight = grid.cellHeight;
        map.tileCount = static_cast<std::int64_t>(run.tiles.size());
    }
    return run;
}

// The tiles, each to DIR/NAME-TILE.txt or one after another on one output.
int listTiles(const ShapedBatch& batch, const TileRun& run, const ListPicture& list,
              std::ostream& out, std::ostream& err) {
    const auto nameOf = [&](const TileRun::Tile& tile) {
        if (run.frames) return batch.pictures[tile.sheet];
        return cellName(batch.pictures[tile.sheet], tile.cell, batch.language);
    };
    // A tile as it is listed: with --banks numbered within its bank.
    const auto listTile = [&](std::size_t index, const ListingTarget& target) {
        const TileRun::Tile& tile = run.tiles[index];
        if (!batch.shape.banks) return list(nameOf(tile), tile.picture, target);
        const auto bank = static_cast<std::size_t>(run.banks.bankOf[index]);
        return batch.listInBank(nameOf(tile), tile.picture, run.banks.banks[bank], target);
    };
    if (!batch.outputs.outDir) {
        int status = 0;
        ListingOutput listing(batch.outputs.output, out);
        OneAfterAnother lines(listing.sink());
        const ListingTarget whole = listing.target();
        const ListingTarget target{lines, whole.bytes, whole.lineEnd, whole.twoThreadsFrom};
        for (std::size_t index = 0; index < run.tiles.size(); ++index) {
            const TileRun::Tile& tile = run.tiles[index];
            try {
                if (auto failure = listTile(index, target))
                    status = reportFailure(err, nameOf(tile), *failure);
            } catch (...) {
                status = reportFailure(err, nameOf(tile), caughtMessage(batch.language));
            }
        }
        if (status == 0 || !batch.outputs.output) listing.commit();
        return status;
    }
    const auto largest = static_cast<std::int64_t>(run.tiles.size()) - 1;
    std::vector<BatchItem> items;
    items.reserve(run.tiles.size());
    for (std::size_t index = 0; index < run.tiles.size(); ++index) {
        const TileRun::Tile& tile = run.tiles[index];
        items.push_back(
            {nameOf(tile), outputFor(batch.pictures[tile.sheet], batch.outputs,
                                     cellSuffix(static_cast<std::int64_t>(index), largest))});
    }
    WrittenFiles written;
    return runBatchItems(
        items, batch.outputs, batch.language,
        [&](std::size_t item, const std::optional<std::string>& output, std::ostream& to) {
            return listInto([&](const ListingTarget& target) { return listTile(item, target); },
                            output, batch.outputs, to);
        },
        written, out, err, batch.inputs);
}

// Each sheet's map: all in the one file --map names, or with "-" each to
// DIR/NAME.map.txt.
int writeMaps(const ShapedBatch& batch, const TileRun& run, bool hexadecimal, std::ostream& err) {
    const std::string& to = *batch.shape.map;
    const auto textOf = [&](const TileMap& map) {
        TextBoxLines lines(Unlimited);
        writeTileMap(map, hexadecimal, lines);
        return lines.text();
    };
    if (to != "-") {
        if (run.maps.empty()) return 0;
        std::string text;
        for (const auto& [sheet, map] : run.maps) text += textOf(map);
        try {
            writeFileReplacing(to, text);
        } catch (...) {
            return reportFailure(err, to, caughtMessage(batch.language));
        }
        return 0;
    }
    int status = 0;
    for (const auto& [sheet, map] : run.maps) {
        const std::string& path = batch.pictures[sheet];
        BatchOutputs plain = batch.outputs;
        plain.rtf = false;
        const std::string file = *outputFor(path, plain, ".map");
        try {
            std::error_code ignored;  // a folder not made fails the write, with its reason
            std::filesystem::create_directories(nativePath(file).parent_path(), ignored);
            writeFileReplacing(file, textOf(map));
        } catch (...) {
            status = reportFailure(err, path, caughtMessage(batch.language));
        }
    }
    return status;
}

// With --banks, the tiles' sub-palettes and each cell's bank in the maps;
// false when the tiles do not fit them (said on `err`).
bool packTileBanks(const ShapedBatch& batch, TileRun& run, std::ostream& err) {
    const BankShape shape = *batch.shape.banks;
    std::vector<std::vector<PixelColour>> colours;
    colours.reserve(run.tiles.size());
    for (const TileRun::Tile& tile : run.tiles) colours.push_back(tile.colours);
    run.banks = packBanks(colours, shape);
    if (run.banks.fault != BankFault::None) {
        const TileRun::Tile& tile = run.tiles[run.banks.tile];
        const bool clear = std::any_of(colours.begin(), colours.end(), [](const auto& set) {
            return std::find(set.begin(), set.end(), ClearPixel) != set.end();
        });
        reportFailure(
            err, cellName(batch.pictures[tile.sheet], tile.cell, batch.language),
            bankFaultText(run.banks.fault, shape, clear, tile.place, tile.colours, batch.language));
        return false;
    }
    std::vector<std::int32_t> words;
    for (const auto& bank : run.banks.banks) {
        for (const PixelColour colour : bank) words.push_back(batch.colourWord(colour));
        words.resize(words.size() + static_cast<std::size_t>(shape.colours) - bank.size(), 0);
    }
    for (auto& [sheet, map] : run.maps) {
        map.bankCount = static_cast<std::int32_t>(run.banks.banks.size());
        map.bankColours = shape.colours;
        map.bankWords = words;
        map.banks.reserve(map.tiles.size());
        for (const std::int64_t tile : map.tiles)
            map.banks.push_back(
                tile == TileMap::NoTile ? 0 : run.banks.bankOf[static_cast<std::size_t>(tile)]);
    }
    return true;
}

int runTiles(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
             std::ostream& out, std::ostream& err, bool hexadecimal) {
    TileRun run = batch.shape.tiles ? placeTiles(batch, load, err) : placeFrames(batch, load, err);
    if (batch.shape.banks && !packTileBanks(batch, run, err)) return 1;
    if (listTiles(batch, run, list, out, err) != 0) return 1;  // no map of tiles not listed
    if (batch.shape.map && writeMaps(batch, run, hexadecimal, err) != 0) return 1;
    return run.status;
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

TileLayout sheetLayout(const WorkingPicture& sheet, const SpriteShape& shape,
                       const std::string& name, messages::Language language, std::ostream& err) {
    const TileGrid& grid = *shape.tiles;
    sheet.pixelData();  // an icon or metafile has no cells
    const TileLayout layout = layTiles(sheet.width(), sheet.height(), grid);
    const std::string size =
        std::to_string(grid.cellWidth) + " x " + std::to_string(grid.cellHeight);
    if (layout.cellCount() == 0) {
        if (grid.margin > 0)
            throw PlatformError(messages::NoCellInsideMargin, size, std::to_string(grid.margin));
        throw PlatformError(messages::NoCellInPicture, size);
    }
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
    return layout;
}

bool cellListed(const WorkingPicture& sheet, const SpriteShape& shape, const TileLayout& layout,
                std::int64_t cell) {
    return !shape.skipEmpty || !whollyClear(cutCell(sheet, *shape.tiles, layout, cell));
}

std::vector<std::int64_t> cellsToList(const WorkingPicture& sheet, const SpriteShape& shape,
                                      const std::string& name, messages::Language language,
                                      std::ostream& err) {
    const TileLayout layout = sheetLayout(sheet, shape, name, language, err);
    std::vector<std::int64_t> cells;
    for (std::int64_t cell = 0; cell < layout.cellCount(); ++cell)
        if (cellListed(sheet, shape, layout, cell)) cells.push_back(cell);
    return cells;
}

namespace {

// With --tile every frame of an animation is a sheet of its own, named as
// the frame's own listing is (NAME-INDEX), so that its cells are
// DIR/NAME-INDEX-CELL.txt. `pictures` stands for the batch's pictures.
struct FrameSheets {
    struct Frame {
        std::string path;
        std::int64_t index;
    };
    std::vector<std::string> pictures;
    std::map<std::string, Frame> frames;  // by the name in `pictures`
    int status = 0;
};

FrameSheets frameSheets(const ShapedBatch& batch, std::ostream& err) {
    FrameSheets sheets;
    for (const auto& path : batch.pictures) {
        std::optional<std::int64_t> count;
        try {
            count = frameCount(batch.frames, path);
        } catch (...) {
            // The sheet's own load reports it.
        }
        if (!count || (*count == 1 && !batch.shape.frames)) {
            sheets.pictures.push_back(path);
            continue;
        }
        const FrameRange range = batch.shape.frames.value_or(FrameRange{0, *count - 1});
        if (range.first >= *count) {
            sheets.status =
                reportFailure(err, path,
                              messages::format(messages::NoFrameInRange.in(batch.language),
                                               std::to_string(*count)));
            continue;
        }
        const std::filesystem::path file(path);
        for (std::int64_t index = range.first; index <= std::min(range.last, *count - 1); ++index) {
            std::filesystem::path name = file;
            name.replace_filename(file.stem().string() + cellSuffix(index, *count - 1) +
                                  file.extension().string());
            sheets.pictures.push_back(name.string());
            sheets.frames[name.string()] = {path, index};
        }
    }
    return sheets;
}

// Loads a frame sheet by composing the animation up to it; sheets are asked
// for in order, so one open animation serves all its frames.
LoadPicture frameSheetLoader(const ShapedBatch& batch, const FrameSheets& sheets,
                             const LoadPicture& load) {
    struct Open {
        std::string path;
        std::unique_ptr<FrameSource> frames;
        std::int64_t next = 0;
    };
    auto open = std::make_shared<Open>();
    return [&batch, &sheets, load, open](const std::string& name) {
        const auto found = sheets.frames.find(name);
        if (found == sheets.frames.end()) return load(name);
        const FrameSheets::Frame& wanted = found->second;
        if (!open->frames || open->path != wanted.path || open->next > wanted.index) {
            open->frames = batch.frames.open(wanted.path);
            open->path = wanted.path;
            open->next = 0;
        }
        WorkingPicture frame;
        FrameFacts facts;
        while (open->next <= wanted.index) {
            if (!open->frames->next(&frame, batch.frames.transparentAs, facts))
                throw PlatformError(messages::NoFrameInRange, std::to_string(open->next));
            ++open->next;
        }
        return batch.frames.ready(std::move(frame));
    };
}

}  // namespace

int runShapedBatch(const ShapedBatch& batch, const LoadPicture& load, const ListPicture& list,
                   std::ostream& out, std::ostream& err, const StreamedListing& streamed) {
    if (batch.shape.tiles && batch.frames.open) {
        const FrameSheets sheets = frameSheets(batch, err);
        if (!sheets.frames.empty() || sheets.status != 0) {
            ShapedBatch each{sheets.pictures, batch.outputs, batch.shape, batch.inputs,
                             batch.language};
            each.listedForm = batch.listedForm;
            each.hexadecimal = batch.hexadecimal;
            each.listInBank = batch.listInBank;
            each.colourWord = batch.colourWord;
            const int status =
                runShapedBatch(each, frameSheetLoader(batch, sheets, load), list, out, err);
            return std::max(status, sheets.status);
        }
    }
    if (batch.shape.unique || batch.shape.map || batch.shape.banks)
        return runTiles(batch, load, list, out, err, batch.hexadecimal);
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
    return runPictureBatch(batch.pictures, batch.outputs, batch.language, listOne, out, err,
                           batch.inputs);
}

}  // namespace quintarel::cli
