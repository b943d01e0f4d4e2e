#pragma once
// The machine's idle cores now, of `cores` (coresFreeFrom's rule); none when
// it cannot tell yet. Linux: /proc/loadavg (cores_free_now_posix.cpp);
// Windows has no run queue to read, so every core counts as free and the
// process's own allowance (allowedCores) is the one rule
// (cores_free_now_windows.cpp).

#include <optional>

namespace quintarel::cli {

std::optional<unsigned> coresFreeNow(unsigned cores);

}  // namespace quintarel::cli
