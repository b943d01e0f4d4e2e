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
#include <vector>

#include "known_slots.h"
#include "large_buffer.h"
#include "slot_index.h"
#include "task_pool.h"

namespace quintarel {
namespace {

// What one thread knows while it counts a block: the slots given before it
// began (1 to `known`), and the colours the block met first, after those.
class Counter {
  public:
    struct FirstMet {
        std::uint32_t colour;
        std::size_t at;  // in the block
    };

    // Under the merge's lock.
    void startBlock(std::int32_t known, const KnownColours& colours) {
        index_.clear(used_);
        used_.clear();
        met_.clear();
        known_ = known;
        colours.view(view_);
    }
    std::int32_t known() const { return known_; }
    // The slots given before the block began, and maybe some given since.
    const KnownColours::View& view() const { return view_; }
    const std::vector<FirstMet>& met() const { return met_; }

    // The slot the block gave `c`, 0 when it has not met it.
    std::int32_t find(std::uint32_t c) const { return index_.slotOf(c); }
    // The next slot, for `c` met first at `at`.
    std::int32_t add(std::uint32_t c, std::size_t at) {
        const auto slot = static_cast<std::int32_t>(known_ + 1 + met_.size());
        met_.push_back({c, at});
        const std::uint32_t place = index_.find(c);
        index_.set(place, c, slot);
        used_.push_back(place);
        return slot;
    }

  private:
    SlotIndex<10> index_;  // at most 257 colours in 1024 entries
    std::vector<std::uint32_t> used_;
    std::vector<FirstMet> met_;
    std::int32_t known_ = 0;
    KnownColours::View view_;
};

// Each pixel's slot less one into `out`: a slot given before the block
// began as the table holds it, a colour first met here (or one the table
// left out) the next slot after those. Returns where the block ends: `n`,
// or the pixel whose colour would take slot 257 (the last one met first).
std::size_t countBlock(Counter& counter, const std::uint32_t* pixels, std::size_t n,
                       std::uint8_t* out) {
    // Byte stores may alias anything: the loops keep what they read in locals.
    const std::int32_t known = counter.known();
    const KnownColours::View& colours = counter.view();
    // Most blocks meet only colours given slots before they began: one pass
    // finds that, and only a block that meets a new colour is counted again
    // pixel by pixel.
    if (slotsOfKnownColours(pixels, n, *colours.table, static_cast<std::uint32_t>(known), out))
        return n;
    std::uint32_t last = pixels[0] ^ 1u;  // so that the first pixel is looked up
    std::uint8_t lastSlot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = pixels[i];
        if (c != last) {
            auto s = static_cast<std::int32_t>(colours.slotOf(c));
            // A slot given after the block began is not yet this block's to use.
            if (s == 0 || s > known) {
                s = counter.find(c);
                if (s == 0) {
                    s = counter.add(c, i);
                    if (s > MaxColours) return i;
                }
            }
            last = c;
            lastSlot = static_cast<std::uint8_t>(s - 1);
        }
        out[i] = lastSlot;
    }
    return n;
}

// Waiting for the other thread's turn to end: it nearly always ends within
// microseconds, less than a sleep and a wake take, so the wait spins a
// little before it sleeps.
class Turns {
  public:
    template <typename Ready>
    void waitUntil(const Ready& ready) {
        for (int i = 0; i < SpinRounds; ++i) {
            if (ready()) return;
            pause();
        }
        std::unique_lock lock(mutex_);
        wake_.wait(lock, ready);
    }
    // After a change a waiter may wait for.
    void wakeAll() {
        { const std::lock_guard lock(mutex_); }
        wake_.notify_all();
    }

  private:
    static constexpr int SpinRounds = 4000;
    static void pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::mutex mutex_;
    std::condition_variable wake_;
};

class BlockCensus {
  public:
    BlockCensus(RowSource& rows, const std::vector<Reduction>& reductions, std::size_t blockRows,
                ColourTables& tables, std::uint8_t* slots)
        : rows_(rows),
          reductions_(reductions),
          width_(static_cast<std::size_t>(rows.width())),
          height_(static_cast<std::size_t>(rows.height())),
          blockRows_(blockRows),
          blocks_((height_ + blockRows - 1) / blockRows),
          table_(tables.ColourTable),
          slots_(slots),
          pages_(slots, width_ * height_),
          byPlace_(rows.readsAnyRow()),
          blockRead_(byPlace_ ? blocks_ : 0, false),
          done_(blocks_, false) {}

    CensusResult run(ColourTables& tables, unsigned threads) {
        // Each worker takes blocks as they come; one the system would not
        // start leaves them to the others.
        const unsigned workers = std::max(threads, 2u);
        runTasks(workers, workers, [this](std::size_t, unsigned) { work(); });
        if (error_) std::rethrow_exception(error_);
        tables.ColourCount = count_;
        if (!overflowed_) return {};
        // The rest is read as a load of the whole picture would read it.
        if (!byPlace_) {
            skipRows(rows_, height_ - std::min(height_, read_.load() * blockRows_));
        } else {
            std::vector<std::uint32_t> pixels(blockRows_ * width_);
            for (std::size_t block = 0; block < blocks_; ++block)
                if (!blockRead_[block])
                    rows_.readRowsAt(block * blockRows_, rowsOf(block), pixels.data());
        }
        return {CensusOutcome::Overflow, static_cast<std::int32_t>(overflowAt_ % width_),
                static_cast<std::int32_t>(overflowAt_ / width_)};
    }

  private:
    // Blocks, as they come, until none is left or the census has stopped.
    // The slot bytes' pages are faulted in a huge page at a time by the
    // thread that first reaches them, once rows for them have been read: a
    // picture whose data ends early costs the memory of the rows it holds.
    void work() {
        try {
            const auto counter = std::make_unique<Counter>();
            PixelBuffer pixels;  // not filled: rows are read into it
            resizePopulated(pixels, blockRows_ * width_);
            for (std::size_t block = next_++; block < blocks_; block = next_++) {
                const std::size_t n = read(block, pixels.data());
                if (n == 0) return;
                if (block != 0)
                    for (const Reduction reduction : reductions_)
                        reducePixels(pixels.data(), n, reduction);
                const std::size_t from = block * blockRows_ * width_;
                pages_.reach(from + n);
                std::uint8_t* const out = slots_ + from;
                if (!start(*counter)) return;
                const std::size_t end = countBlock(*counter, pixels.data(), n, out);
                if (!merge(block, *counter, out, end)) return;
            }
        } catch (...) {
            {
                const std::lock_guard lock(mergeMutex_);
                if (!error_) error_ = std::current_exception();
            }
            stopped_ = true;
            turns_.wakeAll();
        }
    }

    std::size_t rowsOf(std::size_t block) const {
        return std::min(blockRows_, height_ - block * blockRows_);
    }

    // The block's pixels, how many; 0 once the census has stopped. Rows
    // read by place are read at once, others after the blocks before. Block
    // 0 is reduced at once: slot 1 is the colour at column 1, row 1.
    std::size_t read(std::size_t block, std::uint32_t* pixels) {
        if (!byPlace_) turns_.waitUntil([&] { return read_ == block || stopped_; });
        if (stopped_) return 0;
        const std::size_t rows = rowsOf(block);
        const std::size_t n = rows * width_;
        if (byPlace_)
            rows_.readRowsAt(block * blockRows_, rows, pixels);
        else
            rows_.readRows(rows, pixels);
        if (block == 0) {
            for (const Reduction reduction : reductions_) reducePixels(pixels, n, reduction);
            const PixelColour first = width_ > 1 && height_ > 1
                                          ? static_cast<PixelColour>(pixels[width_ + 1])
                                          : -1;  // takes slot 1 and is never met
            const std::lock_guard lock(mergeMutex_);
            table_.setSlot(1, first);
            colours_.add(static_cast<std::uint32_t>(first), 1);
            count_ = 1;
        }
        if (byPlace_) {
            const std::lock_guard lock(mergeMutex_);
            blockRead_[block] = true;
            return n;
        }
        ++read_;
        turns_.wakeAll();
        return n;
    }

    // Starts the counter on a block after the slots given so far.
    bool start(Counter& counter) {
        const std::lock_guard lock(mergeMutex_);
        if (stopped_) return false;
        counter.startBlock(count_, colours_);
        return true;
    }

    // After the blocks before it: the colours the block met first take
    // their slots, and its bytes are mapped to them where they differ from
    // what the block gave. False once a 257th colour is met, here or before.
    // A block cut at its 257th colour always overflows here or before.
    bool merge(std::size_t block, const Counter& counter, std::uint8_t* out, std::size_t n) {
        // Nothing met first: the block's bytes are final as they are.
        if (counter.met().empty()) return finish(block);
        std::array<std::uint8_t, ColourSlots::SlotCount> to{};
        bool same = true;
        turns_.waitUntil([&] { return merged_ == block || stopped_; });
        if (stopped_) return false;
        {
            const std::lock_guard lock(mergeMutex_);
            std::int32_t given = counter.known();
            for (const Counter::FirstMet& met : counter.met()) {
                const auto colour = static_cast<PixelColour>(met.colour);
                std::int32_t s = table_.lowestSlot(colour, count_);
                if (s == 0) {
                    s = ++count_;
                    table_.setSlot(s, colour);
                    if (s > MaxColours) {
                        overflowed_ = true;
                        overflowAt_ = block * blockRows_ * width_ + met.at;
                        break;
                    }
                    colours_.add(static_cast<std::uint32_t>(colour), static_cast<std::uint32_t>(s));
                }
                ++given;
                to[static_cast<std::size_t>(given - 1)] = static_cast<std::uint8_t>(s - 1);
                same = same && s == given;
            }
        }
        if (overflowed_) {
            stopped_ = true;
            turns_.wakeAll();
            return false;
        }
        finish(block);
        if (same) return true;
        for (std::size_t s = 0; s < static_cast<std::size_t>(counter.known()); ++s)
            to[s] = static_cast<std::uint8_t>(s);
        for (std::size_t i = counter.met().front().at; i < n; ++i) out[i] = to[out[i]];
        return true;
    }

    // The block is done: merged_ moves past it and past the done blocks
    // after it. False once the census has stopped.
    bool finish(std::size_t block) {
        bool moved = false;
        {
            const std::lock_guard lock(mergeMutex_);
            done_[block] = true;
            while (merged_ < blocks_ && done_[merged_]) {
                ++merged_;
                moved = true;
            }
        }
        if (moved) turns_.wakeAll();
        return !stopped_;
    }

    RowSource& rows_;
    const std::vector<Reduction>& reductions_;
    const std::size_t width_;
    const std::size_t height_;
    const std::size_t blockRows_;
    const std::size_t blocks_;
    ColourSlots& table_;
    std::uint8_t* const slots_;
    PagesOnReach pages_;
    const bool byPlace_;
    std::vector<bool> blockRead_;  // by place: the blocks read, under mergeMutex_
    std::vector<bool> done_;       // the blocks merged or with nothing to merge

    // Blocks are taken in order (next_), read in order unless by place
    // (read_, the blocks read so far) and merged in order (merged_: every
    // block before it is done, under mergeMutex_ as done_ is).
    std::atomic<std::size_t> next_ = 0;
    std::atomic<std::size_t> read_ = 0;
    std::atomic<std::size_t> merged_ = 0;
    std::atomic<bool> stopped_ = false;
    Turns turns_;

    std::mutex mergeMutex_;  // the table, colours_, count_, error_
    KnownColours colours_;
    std::int32_t count_ = 0;   // the slots given
    bool overflowed_ = false;  // set in merge; read once the threads stop
    std::size_t overflowAt_ = 0;
    std::exception_ptr error_;
};

}  // namespace

CensusResult takeCensusInBlocks(RowSource& rows, const std::vector<Reduction>& reductions,
                                std::size_t blockRows, ColourTables& tables, std::uint8_t* slots,
                                unsigned threads) {
    BlockCensus census(rows, reductions, blockRows, tables, slots);
    return census.run(tables, threads);
}

}  // namespace quintarel
