#pragma once
// Between the registry of temporaries (temporary_files.cpp) and each system's
// way of being interrupted (temporary_files_posix.cpp, _windows.cpp).

namespace quintarel::temporaries {

// The system's part.
void removeNamed(const char* path) noexcept;
[[noreturn]] void waitToBeEnded() noexcept;
void pauseBriefly() noexcept;

// The registry's part, for the interrupt: marks the run interrupted, waits
// for files other threads are making, then removes every remembered file.
void removeAllOnInterrupt() noexcept;

}  // namespace quintarel::temporaries
