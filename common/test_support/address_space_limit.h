#pragma once
// A limit on this process's address space a little above what it uses now,
// so that a test can make the next large allocation fail, as a full memory
// would. The previous limit is put back when the guard goes.

#if defined(_WIN32)
// Windows has no such limit for a process: the guard is never active, and a
// test that needs it stops.
#include <cstddef>

namespace quintarel::testing {

class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(std::size_t) {}
    bool active() const { return false; }
};

}  // namespace quintarel::testing
#else
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace quintarel::testing {

class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t spareBytes) {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        if (!(statm >> pages) || getrlimit(RLIMIT_AS, &previous_) != 0) return;
        rlimit limited = previous_;
        limited.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + spareBytes;
        active_ = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() {
        if (active_) setrlimit(RLIMIT_AS, &previous_);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // False when the limit could not be set; the test should stop.
    bool active() const { return active_; }

  private:
    rlimit previous_{};
    bool active_ = false;
};

}  // namespace quintarel::testing
#endif
