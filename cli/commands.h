#pragma once
// What each command does, on the same core as the windows.

#include <iosfwd>

#include "options.h"

namespace quintarel::cli {

int runDirect(const DirectRequest& request, std::ostream& out, std::ostream& err);
int runIndexed(const IndexedRequest& request, std::ostream& out, std::ostream& err);
int runInfo(const InfoRequest& request, std::ostream& out, std::ostream& err);
int runExport(const ExportRequest& request, std::ostream& out, std::ostream& err);
int runPalette(const PaletteRequest& request, std::ostream& out, std::ostream& err);
int runDecode(const DecodeRequest& request, std::ostream& out, std::ostream& err);

// Runs one request; returns the exit status (0, 1 for a failure, 2 for usage).
int run(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace quintarel::cli
