#pragma once
// What each command does, on the same core as the windows.

#include <iosfwd>

#include "options.h"

namespace quintarel::cli {

// Runs one request; returns the exit status (0, 1 for a failure, 2 for usage).
int run(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace quintarel::cli
