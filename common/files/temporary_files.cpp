#include "temporary_files.h"

#include <atomic>
#include <cstring>

#include "temporary_files_platform.h"

namespace quintarel {

namespace {

// One place per file being written at once: more than any batch's threads.
constexpr int Places = 256;
// A name's UTF-8 bytes, as long as Linux's PATH_MAX and Windows' long names.
constexpr std::size_t PathBytes = 4096;

enum State : int { Free, Filling, Live };

// Every member initialised, so that the table is constant-initialised (zero
// pages, untouched until used) rather than written at every start.
struct Place {
    std::atomic<int> state{Free};
    char path[PathBytes]{};
};

Place places[Places];

// Files being made now, by any thread and by this one; and whether an
// interrupt has come. Sequentially consistent: a thread counts itself before
// it looks for an interrupt, the interrupt is marked before the count is
// looked at, so a file is either never made or waited for.
std::atomic<int> making{0};
thread_local int makingHere = 0;
std::atomic<bool> interrupted{false};

}  // namespace

void temporaries::removeAllOnInterrupt() noexcept {
    interrupted.store(true);
    // Other threads' files are waited for; a thread stopped for good cannot
    // hold this up for long.
    for (int i = 0; i < 2000 && making.load() > makingHere; ++i) pauseBriefly();
    for (Place& place : places)
        if (place.state.load(std::memory_order_acquire) == Live) removeNamed(place.path);
}

int rememberTemporary(const char* path) noexcept {
    making.fetch_add(1);
    ++makingHere;
    if (interrupted.load()) {
        making.fetch_sub(1);
        --makingHere;
        temporaries::waitToBeEnded();  // the interrupt is ending the process
    }
    const std::size_t length = std::strlen(path);
    if (length >= PathBytes) return -1;
    for (int i = 0; i < Places; ++i) {
        int expected = Free;
        if (!places[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(places[i].path, path, length + 1);
        places[i].state.store(Live, std::memory_order_release);
        return i;
    }
    return -1;
}

void madeTemporary() noexcept {
    if (makingHere == 0) return;
    --makingHere;
    making.fetch_sub(1);
}

void forgetTemporary(int place) noexcept {
    if (place >= 0 && place < Places) places[place].state.store(Free, std::memory_order_release);
}

}  // namespace quintarel
