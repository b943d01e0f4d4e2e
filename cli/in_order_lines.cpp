/*
 * Writes items' lines to the error stream in item order. `set` stores each line under the mutex,
 * from any thread, and a writer thread started at construction waits on each item in turn.
 * `finish` joins that writer, or writes the lines itself when no thread started.
 */
#include "in_order_lines.h"

#include <ostream>
#include <system_error>

namespace quintarel::cli {

InOrderLines::InOrderLines(std::size_t items, std::ostream& err)
    : err_(err), lines_(items), known_(items, 0) {
    try {
        writer_ = std::thread([this] { writeInOrder(); });
    } catch (const std::system_error&) {
        // No thread: finish writes them all.
    }
}

InOrderLines::~InOrderLines() {
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void InOrderLines::set(std::size_t item, std::string line) {
    {
        const std::lock_guard lock(mutex_);
        lines_[item] = std::move(line);
        known_[item] = 1;
    }
    changed_.notify_all();
}

bool InOrderLines::finish() {
    if (writer_.joinable())
        writer_.join();
    else
        writeInOrder();
    return anyLine_;
}

void InOrderLines::writeInOrder() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return known_[i] != 0 || abandoned_; });
        // Abandoned before this item came: the writer stops at this first gap, so later lines are
        // never written.
        if (known_[i] == 0) return;
        const std::string line = std::move(lines_[i]);
        // Unlocked before writing, so `set` calls from other threads are not held up by a slow
        // stream.
        lock.unlock();
        if (!line.empty()) {
            err_ << line;
            anyLine_ = true;
        }
    }
}

}  // namespace quintarel::cli
