#pragma once
// The temporary files being written, so that an interrupt (SIGINT, SIGTERM,
// SIGHUP) removes them before the process ends. The registry takes no lock:
// the signal handler only reads it.

#include <cstddef>

namespace quintarel {

// Remembers a temporary file's path; returns its place, or -1 when every
// place is taken (the file is then not removed on an interrupt).
int rememberTemporary(const char* path) noexcept;
// Forgets it again; -1 is ignored.
void forgetTemporary(int place) noexcept;

// On SIGINT, SIGTERM and SIGHUP: removes every remembered file, then ends
// the process by the same signal, so that the exit status is the usual one
// (130, 143, 129).
void removeTemporariesOnInterrupt();

}  // namespace quintarel
