/*
 * Parses the cgroup texts the core count depends on and combines the results. cgroupPathsOf finds
 * the process's cgroup in /proc/self/cgroup, cgroupAncestry lists that folder and each parent,
 * coresOfCpuMax or coresOfCfsQuota turns each folder's quota into a core count, and
 * allowedCoresFrom takes the smallest of those and the affinity count. Every part takes text and
 * returns values, without reading files.
 */
#include "allowed_cores.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quintarel {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars accepts no leading blank or "+", and the whole text must be consumed, so "12x" gives
// none; "-1" parses, leaving its rejection to coresOfQuota.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<unsigned> coresOfQuota(std::optional<std::int64_t> quota,
                                     std::optional<std::int64_t> period) {
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // Rounded up: a quota of 150000 over a period of 100000 is 1.5 cores, giving 2.
    const std::int64_t cores = (*quota + *period - 1) / *period;
    // The upper bound keeps the cast to unsigned in range.
    return static_cast<unsigned>(std::clamp<std::int64_t>(cores, 1, 1 << 20));
}

}  // namespace

std::optional<unsigned> coresOfCpuMax(std::string_view text) {
    text = trimmed(text);
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view quota = text.substr(0, space);
    if (quota == "max") return std::nullopt;
    return coresOfQuota(wholeNumber(quota), wholeNumber(trimmed(text.substr(space + 1))));
}

std::optional<unsigned> coresOfCfsQuota(std::string_view quota, std::string_view period) {
    return coresOfQuota(wholeNumber(trimmed(quota)), wholeNumber(trimmed(period)));
}

CgroupPaths cgroupPathsOf(std::string_view procSelfCgroup) {
    CgroupPaths paths;
    while (!procSelfCgroup.empty()) {
        const std::size_t end = procSelfCgroup.find('\n');
        const std::string_view line = procSelfCgroup.substr(0, end);
        procSelfCgroup.remove_prefix(end == std::string_view::npos ? procSelfCgroup.size()
                                                                   : end + 1);
        // "ID:CONTROLLERS:PATH"; the path may itself hold colons.
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        // Lines with fewer than two colons are skipped.
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        if (path.empty() || path.front() != '/') continue;
        // The v2 line has ID 0 and no controllers, as in "0::/user.slice"; a later matching line
        // replaces an earlier one.
        if (line.substr(0, first) == "0" && controllers.empty()) {
            paths.unified = path;
            continue;
        }
        // The controller list is comma-separated, so "cpu,cpuacct" matches on its first item while
        // "cpuacct" alone does not.
        for (std::string_view rest = controllers; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            if (rest.substr(0, comma) == "cpu") paths.cpu = path;
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
    }
    return paths;
}

std::vector<std::string> cgroupAncestry(std::string_view path) {
    std::vector<std::string> folders;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    while (!path.empty() && path != "/") {
        folders.emplace_back(path);
        const std::size_t slash = path.rfind('/');
        // A relative path such as "a" has no slash and steps straight to "/", giving "a" then "/";
        // an empty path gives just "/".
        path = slash == 0 || slash == std::string_view::npos ? std::string_view("/")
                                                             : path.substr(0, slash);
    }
    folders.emplace_back("/");
    return folders;
}

unsigned allowedCoresFrom(unsigned affinity, const std::vector<std::optional<unsigned>>& quotas) {
    // Zero affinity or a zero quota counts as 1; affinity 8 with quotas none, 2 and 4 gives 2.
    unsigned cores = std::max(affinity, 1u);
    for (const auto& quota : quotas)
        if (quota) cores = std::min(cores, std::max(*quota, 1u));
    return cores;
}

}  // namespace quintarel
