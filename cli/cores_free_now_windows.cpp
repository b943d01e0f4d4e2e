/*
 * Returns cores as given, raised to at least 1, without reading any load.
 */
#include "cores_free_now.h"

namespace quintarel::cli {

std::optional<unsigned> coresFreeNow(unsigned cores) { return cores < 1 ? 1 : cores; }

}  // namespace quintarel::cli
