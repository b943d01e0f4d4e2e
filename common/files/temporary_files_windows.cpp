#include <windows.h>

#include "temporary_files.h"
#include "temporary_files_platform.h"
#include "wide_path_windows.h"

namespace quintarel {

void temporaries::removeNamed(const char* path) noexcept { ::DeleteFileW(widePath(path).c_str()); }

void temporaries::waitToBeEnded() noexcept {
    for (;;) ::Sleep(INFINITE);
}

void temporaries::pauseBriefly() noexcept { ::Sleep(1); }

namespace {

// Called on a thread of its own for Ctrl+C, Ctrl+Break, the console's close
// and the session's end. Returning FALSE lets the default handler end the
// process (exit status STATUS_CONTROL_C_EXIT for Ctrl+C).
BOOL WINAPI onConsoleEvent(DWORD) {
    temporaries::removeAllOnInterrupt();
    return FALSE;
}

}  // namespace

void removeTemporariesOnInterrupt() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

}  // namespace quintarel
