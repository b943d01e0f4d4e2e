/*
 * Reads at most 64 bytes of /proc/loadavg and hands the text to coresFreeFrom; if the file cannot
 * be opened or read, the text handed on is empty.
 */
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "cores_free_now.h"
#include "listing_output.h"

namespace quintarel::cli {

std::optional<unsigned> coresFreeNow(unsigned cores) {
    std::string loads(64, '\0');
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::read(fd, loads.data(), loads.size());
    if (fd >= 0) ::close(fd);
    // A failed read (-1) or an empty read leaves an empty string.
    loads.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return coresFreeFrom(loads, cores);
}

}  // namespace quintarel::cli
