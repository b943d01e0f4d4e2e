/*
 * Gives the registry its POSIX side: unlink removes a file, pause waits forever and nanosleep
 * pauses 100 microseconds. removeTemporariesOnInterrupt installs onInterrupt for SIGINT, SIGTERM
 * and SIGHUP unless they are ignored; the handler removes every remembered file, restores the
 * default action and raises the signal again.
 */
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <initializer_list>

#include "temporary_files.h"
#include "temporary_files_platform.h"

namespace quintarel {

void temporaries::removeNamed(const char* path) noexcept { ::unlink(path); }

void temporaries::waitToBeEnded() noexcept {
    for (;;) ::pause();
}

void temporaries::pauseBriefly() noexcept {
    const timespec pause{0, 100000};
    ::nanosleep(&pause, nullptr);
}

namespace {

void onInterrupt(int signal) {
    temporaries::removeAllOnInterrupt();
    // The signal stays blocked while its handler runs, so the raised one is delivered on return
    // and the default action ends the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeTemporariesOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        // A signal the caller ignores (nohup's SIGHUP) stays ignored.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace quintarel
