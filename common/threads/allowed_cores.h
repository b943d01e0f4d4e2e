#pragma once
// How many cores this process may run on at once: the CPUs its affinity
// allows (taskset, a container's cpuset), capped by the CPU quota of its
// cgroup where one is set (cgroup v2 `cpu.max`, v1 `cpu.cfs_quota_us` over
// `cpu.cfs_period_us`), at least 1. A quota of 1.5 cores allows 2 threads.
// The machine's core count says nothing of either.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintarel {

// Read once a run and kept.
unsigned allowedCores();

// The parts, from the files' texts, for the tests.

// The cores a quota of `text` (a `cpu.max`: "QUOTA PERIOD", or "max PERIOD"
// for none) allows; none without a quota or where the text makes no sense.
std::optional<unsigned> coresOfCpuMax(std::string_view text);
// The same for cgroup v1's two files (a quota of -1: none).
std::optional<unsigned> coresOfCfsQuota(std::string_view quota, std::string_view period);

// Where the process's cgroup is in each hierarchy, from /proc/self/cgroup:
// the unified (v2) one's path ("0::PATH"), and the v1 path of the hierarchy
// that holds the "cpu" controller; none where there is no such line.
struct CgroupPaths {
    std::optional<std::string> unified;
    std::optional<std::string> cpu;
};
CgroupPaths cgroupPathsOf(std::string_view procSelfCgroup);

// The folders from `path` up to the root ("/a/b": "/a/b", "/a", "/"): a
// parent's quota caps its children's.
std::vector<std::string> cgroupAncestry(std::string_view path);

// `affinity` CPUs capped by each quota given, at least 1.
unsigned allowedCoresFrom(unsigned affinity, const std::vector<std::optional<unsigned>>& quotas);

}  // namespace quintarel
