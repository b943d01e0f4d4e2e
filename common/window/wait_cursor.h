#pragma once
// The hourglass while a command scans (Velorin only; Calbrey never changes
// the cursor). Not tied to a scope: a command stopped by an error leaves the
// hourglass set, as the window's rules say.

namespace quintarel::window {

void setWaitCursor();
// Back to the default cursor, however often the wait cursor was set.
void setDefaultCursor();
bool waitCursorShown();

}  // namespace quintarel::window
