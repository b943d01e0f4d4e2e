#pragma once
// A limit on the size of the files this process writes, so that a test can
// make a write fail part-way, as a full disk would. SIGXFSZ is ignored while
// it lasts, so that the write fails with an error instead of ending the
// process; both are put back when the guard goes.

#if defined(_WIN32)
// Windows has no such limit for a process: the guard is never active, and a
// test that needs it stops.
#include <cstddef>

namespace quintarel::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t) {}
    bool active() const { return false; }
};

}  // namespace quintarel::testing
#else
#include <sys/resource.h>

#include <csignal>

namespace quintarel::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        if (getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set; the test should stop.
    bool active() const { return active_; }

  private:
    using Handler = void (*)(int);
    Handler previousHandler_;
    rlimit previous_{};
    bool active_ = false;
};

}  // namespace quintarel::testing
#endif
