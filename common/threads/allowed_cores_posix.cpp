/*
 * Reads the live figures for allowedCores on POSIX systems: the affinity set from the scheduler
 * and the quota files of each cgroup folder above the process, passing both to allowedCoresFrom
 * once per run.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "allowed_cores.h"

namespace quintarel {
namespace {

// A missing or unreadable file gives none, and callers then add no quota for it.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

unsigned affinityCores() {
#if defined(__linux__)
    // Sets of up to 4096 CPUs; a larger machine's count is taken as given.
    for (std::size_t cpus = 1024; cpus <= 4096; cpus *= 2) {
        // sched_getaffinity fails when the set is smaller than the kernel's, so sizes 1024, 2048
        // and 4096 are tried in turn.
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) break;
        const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
        const int got = sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (got == 0) return static_cast<unsigned>(std::max(count, 1));
    }
#endif
    // Also reached off Linux, or when every size failed.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Every quota over this process's cgroups, in both hierarchies.
std::vector<std::optional<unsigned>> quotasNow() {
    std::vector<std::optional<unsigned>> quotas;
    const auto self = fileText("/proc/self/cgroup");
    if (!self) return quotas;
    const CgroupPaths paths = cgroupPathsOf(*self);
    if (paths.unified)
        for (const std::string& folder : cgroupAncestry(*paths.unified))
            if (const auto text = fileText("/sys/fs/cgroup" + folder + "/cpu.max"))
                quotas.push_back(coresOfCpuMax(*text));
    if (paths.cpu) {
        // Where the hierarchy is mounted differs: "cpu,cpuacct" or "cpu".
        for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"})
            for (const std::string& folder : cgroupAncestry(*paths.cpu)) {
                // The root folder maps to the mount itself, so no "/" is appended to it.
                const std::string at = mount + (folder == "/" ? std::string() : folder);
                const auto quota = fileText(at + "/cpu.cfs_quota_us");
                const auto period = fileText(at + "/cpu.cfs_period_us");
                // A folder with only one of the two files adds nothing.
                if (quota && period) quotas.push_back(coresOfCfsQuota(*quota, *period));
            }
    }
    return quotas;
}

}  // namespace

unsigned allowedCores() {
    // The static is set on the first call, and later calls reuse it even if the cgroup limits
    // change.
    static const unsigned cores = allowedCoresFrom(affinityCores(), quotasNow());
    return cores;
}

}  // namespace quintarel
