#include <windows.h>

#include <bit>
#include <cstdint>

#include "allowed_cores.h"

namespace quintarel {

namespace {

// The processors the process's affinity mask allows. A process in one
// processor group (up to 64 processors) has a mask; one that spans groups
// is allowed every active processor.
unsigned affinityCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
    return static_cast<unsigned>(::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

}  // namespace

// Windows has no cgroups; a job object's CPU rate cap is not read.
unsigned allowedCores() {
    static const unsigned cores = allowedCoresFrom(affinityCores(), {});
    return cores;
}

}  // namespace quintarel
