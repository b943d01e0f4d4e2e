#pragma once
// The temporary files being written, so that an interrupt (SIGINT, SIGTERM,
// SIGHUP; on Windows Ctrl+C, Ctrl+Break and the console's close) removes them
// before the process ends. The registry takes no lock: the signal handler
// only reads it.

#include <cstddef>

namespace quintarel {

// Remembers a temporary file's path before the file is made; returns its
// place, or -1 when every place is taken (the file is then not removed on an
// interrupt). Until madeTemporary, the file is being made: an interrupt
// meanwhile waits for it, so that a file another thread makes just as the
// interrupt comes is removed too. After an interrupt it never returns: the
// process is ending.
int rememberTemporary(const char* path) noexcept;
// The file this thread remembered last has been made, or could not be.
void madeTemporary() noexcept;
// Forgets it again; -1 is ignored.
void forgetTemporary(int place) noexcept;

// On SIGINT, SIGTERM and SIGHUP: removes every remembered file, then ends
// the process by the same signal, so that the exit status is the usual one
// (130, 143, 129). On Windows: the same on the console's events, the
// process then ended as the console's default handler ends it.
void removeTemporariesOnInterrupt();

}  // namespace quintarel
