#include "census_in_blocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace quintarel {
namespace {

constexpr std::uint32_t Colours = 1u << 24;
constexpr auto Clear = static_cast<std::uint32_t>(ClearPixel);

// What one thread knows: the slot of every colour in the first `known`
// slots of the table (through an index of every 24-bit colour and
// ClearPixel, mapped zeroed, so that only the pages of the colours met are
// touched), and the colours its block met first, after those.
struct Counter {
    struct FirstMet {
        std::uint32_t colour;
        std::size_t at;  // in the block
    };

    Counter()
        : index(static_cast<std::uint16_t*>(std::calloc(Colours + 1, sizeof(std::uint16_t))),
                &std::free) {
        if (!index) throw std::bad_alloc();
    }
    // Pixel values are 24-bit colours or ClearPixel; any other has no entry.
    std::uint16_t* entry(std::uint32_t c) const {
        return c < Colours ? &index[c] : c == Clear ? &index[Colours] : nullptr;
    }

    std::unique_ptr<std::uint16_t[], decltype(&std::free)> index;
    std::int32_t known = 0;
    std::vector<FirstMet> met;
};

// Each pixel's slot less one into `out`, slots after `known` given to the
// colours in the order the block meets them. Returns where the block ends:
// `n`, or the pixel whose colour would take slot 257 (the last in `met`).
std::size_t countBlock(Counter& counter, const std::uint32_t* pixels, std::size_t n,
                       std::uint8_t* out) {
    counter.met.clear();
    // Byte stores may alias anything: the loop keeps what it reads in locals.
    std::uint16_t* const index = counter.index.get();
    const std::int32_t known = counter.known;
    std::int32_t next = known + 1;
    std::uint32_t last = pixels[0] ^ 1u;  // so that the first pixel is looked up
    std::uint8_t lastSlot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = pixels[i];
        if (c != last) {
            std::int32_t s = c < Colours ? index[c] : c == Clear ? index[Colours] : 0;
            if (s == 0) {
                s = next++;
                counter.met.push_back({c, i});
                if (s > MaxColours) return i;
                if (std::uint16_t* e = counter.entry(c)) *e = static_cast<std::uint16_t>(s);
            }
            last = c;
            lastSlot = static_cast<std::uint8_t>(s - 1);
        }
        out[i] = lastSlot;
    }
    return n;
}

class BlockCensus {
  public:
    BlockCensus(RowSource& rows, const std::vector<Reduction>& reductions, std::size_t blockRows,
                ColourTables& tables, std::uint8_t* slots)
        : rows_(rows),
          reductions_(reductions),
          width_(static_cast<std::size_t>(rows.width())),
          height_(static_cast<std::size_t>(rows.height())),
          blockRows_(blockRows),
          table_(tables.ColourTable),
          slots_(slots) {}

    CensusResult run(ColourTables& tables) {
        std::thread helper([this] { work(); });
        work();
        helper.join();
        if (error_) std::rethrow_exception(error_);
        tables.ColourCount = count_;
        if (!overflowed_) return {};
        // The rest is read as a load of the whole picture would read it.
        skipRows(rows_, height_ - nextRow_);
        return {CensusOutcome::Overflow, static_cast<std::int32_t>(overflowAt_ % width_),
                static_cast<std::int32_t>(overflowAt_ / width_)};
    }

  private:
    // Blocks, as they come, until none is left or the census has stopped.
    void work() {
        try {
            Counter counter;
            std::vector<std::uint32_t> pixels(blockRows_ * width_);
            std::size_t block = 0;
            std::size_t n = 0;
            while (read(block, n, pixels.data())) {
                if (block != 0)
                    for (const Reduction reduction : reductions_)
                        reducePixels(pixels.data(), n, reduction);
                std::uint8_t* const out = slots_ + block * blockRows_ * width_;
                if (!learn(counter)) return;
                const std::size_t end = countBlock(counter, pixels.data(), n, out);
                if (!merge(block, counter, out, end)) return;
            }
        } catch (...) {
            const std::lock_guard lock(mergeMutex_);
            if (!error_) error_ = std::current_exception();
            stopped_ = true;
            turn_.notify_all();
        }
    }

    // The next block's pixels, `n` of them; false when the census has
    // stopped or every row is read. Block 0 is reduced at once: slot 1, the
    // colour at column 1, row 1, is known before any other block is read.
    bool read(std::size_t& block, std::size_t& n, std::uint32_t* pixels) {
        const std::lock_guard lock(readMutex_);
        if (stopped_ || nextRow_ >= height_) return false;
        const std::size_t count = std::min(blockRows_, height_ - nextRow_);
        rows_.readRows(count, pixels);
        block = nextBlock_++;
        nextRow_ += count;
        n = count * width_;
        if (block == 0) {
            for (const Reduction reduction : reductions_) reducePixels(pixels, n, reduction);
            const PixelColour first = width_ > 1 && height_ > 1
                                          ? static_cast<PixelColour>(pixels[width_ + 1])
                                          : -1;  // takes slot 1 and is never met
            const std::lock_guard merging(mergeMutex_);
            table_.setSlot(1, first);
            count_ = 1;
        }
        return true;
    }

    // Brings the counter's index up to the slots given so far.
    bool learn(Counter& counter) {
        const std::lock_guard lock(mergeMutex_);
        if (stopped_) return false;
        for (std::int32_t s = counter.known + 1; s <= count_; ++s)
            if (std::uint16_t* e = counter.entry(static_cast<std::uint32_t>(table_.slot(s))))
                *e = static_cast<std::uint16_t>(s);
        counter.known = count_;
        return true;
    }

    // After the blocks before it: the colours the block met first take
    // their slots, and its bytes are mapped to them where they differ from
    // what the block gave. False once a 257th colour is met, here or before.
    // A block cut at its 257th colour always overflows here or before.
    bool merge(std::size_t block, const Counter& counter, std::uint8_t* out, std::size_t n) {
        std::array<std::uint8_t, ColourSlots::SlotCount> to{};
        bool same = true;
        {
            std::unique_lock lock(mergeMutex_);
            turn_.wait(lock, [&] { return merged_ == block || stopped_; });
            if (stopped_) return false;
            std::int32_t given = counter.known;
            for (const Counter::FirstMet& met : counter.met) {
                const auto colour = static_cast<PixelColour>(met.colour);
                std::int32_t s = table_.lowestSlot(colour, count_);
                if (s == 0) {
                    s = ++count_;
                    table_.setSlot(s, colour);
                    if (s > MaxColours) {
                        overflowed_ = true;
                        overflowAt_ = block * blockRows_ * width_ + met.at;
                        stopped_ = true;
                        turn_.notify_all();
                        return false;
                    }
                }
                ++given;
                to[static_cast<std::size_t>(given - 1)] = static_cast<std::uint8_t>(s - 1);
                same = same && s == given;
            }
            ++merged_;
            turn_.notify_all();
        }
        if (same) return true;
        for (std::size_t s = 0; s < static_cast<std::size_t>(counter.known); ++s)
            to[s] = static_cast<std::uint8_t>(s);
        for (std::size_t i = counter.met.front().at; i < n; ++i) out[i] = to[out[i]];
        return true;
    }

    RowSource& rows_;
    const std::vector<Reduction>& reductions_;
    const std::size_t width_;
    const std::size_t height_;
    const std::size_t blockRows_;
    ColourSlots& table_;
    std::uint8_t* const slots_;

    std::mutex readMutex_;  // the rows, nextRow_, nextBlock_
    std::size_t nextRow_ = 0;
    std::size_t nextBlock_ = 0;

    std::mutex mergeMutex_;  // everything below
    std::condition_variable turn_;
    std::size_t merged_ = 0;  // the blocks merged so far
    std::int32_t count_ = 0;  // the slots given
    std::atomic<bool> stopped_ = false;
    bool overflowed_ = false;
    std::size_t overflowAt_ = 0;
    std::exception_ptr error_;
};

}  // namespace

CensusResult takeCensusInBlocks(RowSource& rows, const std::vector<Reduction>& reductions,
                                std::size_t blockRows, ColourTables& tables, std::uint8_t* slots) {
    BlockCensus census(rows, reductions, blockRows, tables, slots);
    return census.run(tables);
}

}  // namespace quintarel
