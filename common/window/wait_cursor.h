#pragma once
// The hourglass while a command scans (Velorin only; Calbrey never changes
// the cursor). Not tied to a scope: the command sets and clears it at its own
// steps, and a command stopped by an error has its window set the default
// cursor again (Velorin's TForm1::run) before the error box shows.

namespace quintarel::window {

void setWaitCursor();
// Back to the default cursor, however often the wait cursor was set.
void setDefaultCursor();
bool waitCursorShown();

}  // namespace quintarel::window
