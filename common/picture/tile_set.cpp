/*
 * Deduplicates equal-sized tiles, treating a cell and its allowed mirror images as one tile. place
 * hashes the cell in every allowed orientation and keys it by the smallest hash. It then confirms
 * a candidate under that key with an exact, orientation-aware comparison, or else appends the
 * cell's pixels as a new tile. countTiles counts the distinct tiles among a sheet's cells, and
 * flipped redraws a placement from its tile.
 */
#include "tile_set.h"

#include <algorithm>

namespace quintarel {

TileSet::TileSet(std::int32_t width, std::int32_t height, std::uint8_t flips)
    : width_(width),
      height_(height),
      flips_(flips & (FlipLeftRight | FlipTopBottom)),
      cellPixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

// FNV-1a over the pixels as the orientation reads them: each row left to
// right or right to left, the rows top to bottom or bottom to top.
std::uint64_t TileSet::hashOf(Pixels pixels, std::uint8_t orientation) const {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto width = static_cast<std::size_t>(width_);
    const auto height = static_cast<std::size_t>(height_);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = (orientation & FlipTopBottom) != 0 ? height - 1 - y : y;
        const Pixels start = pixels + row * width;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = start[(orientation & FlipLeftRight) != 0 ? width - 1 - x : x];
            hash = (hash ^ p) * 1099511628211ULL;
        }
    }
    return hash;
}

bool TileSet::equalFlipped(Pixels cell, Pixels tile, std::uint8_t orientation) const {
    const auto width = static_cast<std::size_t>(width_);
    const auto height = static_cast<std::size_t>(height_);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = (orientation & FlipTopBottom) != 0 ? height - 1 - y : y;
        const Pixels from = tile + row * width;
        const Pixels to = cell + y * width;
        if ((orientation & FlipLeftRight) == 0) {
            if (!std::equal(to, to + width, from)) return false;
        } else if (!std::equal(to, to + width, std::reverse_iterator(from + width))) {
            return false;
        }
    }
    return true;
}

TilePlacement TileSet::place(const WorkingPicture& cell) {
    const Pixels pixels = cell.pixelData();
    // The orientations allowed, unflipped first.
    std::uint8_t orientations[4];
    std::size_t allowed = 0;
    // An orientation is allowed when all its bits are among the allowed flips. Example: flips_ =
    // FlipLeftRight gives 0 and 1, and flips_ = 0 gives only 0.
    for (std::uint8_t o = 0; o < 4; ++o)
        if ((o & ~flips_) == 0) orientations[allowed++] = o;
    std::uint64_t key = hashOf(pixels, 0);
    // A mirrored cell has the same set of orientation hashes as the original, so both get the same
    // minimum and meet the same candidates.
    for (std::size_t i = 1; i < allowed; ++i) key = std::min(key, hashOf(pixels, orientations[i]));
    const auto [from, to] = byHash_.equal_range(key);
    // Of the candidates, the earliest tile; of its orientations, the first that fits.
    std::optional<TilePlacement> best;
    for (auto it = from; it != to; ++it) {
        // Candidates come in no fixed order; a tile numbered after the current best is skipped, so
        // the lowest-numbered match wins.
        if (best && static_cast<std::size_t>(best->tile) < it->second) continue;
        const Pixels tile = pixels_.data() + it->second * cellPixels_;
        for (std::size_t i = 0; i < allowed; ++i)
            if (equalFlipped(pixels, tile, orientations[i])) {
                best = TilePlacement{static_cast<std::int64_t>(it->second), orientations[i], false};
                break;
            }
    }
    if (best) return *best;
    pixels_.insert(pixels_.end(), pixels, pixels + cellPixels_);
    // The new tile is filed under the minimum key, so later mirrored copies find it.
    byHash_.emplace(key, count_);
    return {static_cast<std::int64_t>(count_++), 0, true};
}

std::int64_t countTiles(const WorkingPicture& sheet, const TileGrid& grid, const TileLayout& layout,
                        const std::vector<std::int64_t>& cells, std::uint8_t flips) {
    TileSet set(grid.cellWidth, grid.cellHeight, flips);
    for (const std::int64_t cell : cells) set.place(cutCell(sheet, grid, layout, cell));
    return set.size();
}

WorkingPicture flipped(const WorkingPicture& picture, std::uint8_t flips) {
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::uint32_t* from = picture.pixelData();
    PixelBuffer pixels(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t row = (flips & FlipTopBottom) != 0 ? height - 1 - y : y;
        const std::uint32_t* start = from + row * width;
        std::uint32_t* out = pixels.data() + y * width;
        if ((flips & FlipLeftRight) != 0)
            std::reverse_copy(start, start + width, out);
        else
            std::copy(start, start + width, out);
    }
    return WorkingPicture::bitmap(picture.width(), picture.height(), std::move(pixels));
}

}  // namespace quintarel
