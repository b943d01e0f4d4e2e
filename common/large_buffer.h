#pragma once
// Pictures and listings can be tens of megabytes, filled once and read
// straight through. Backing such buffers with huge pages, where the system
// offers them, saves most of the cost of touching their memory for the first
// time, which on some virtual machines costs more than the work itself.

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quintarel {

// Reserves room for `count` elements without touching it, then asks for
// huge pages over the whole 2 MiB pages inside it. Small buffers are only reserved.
template <typename Container>
void reserveLarge(Container& container, std::size_t count) {
    container.reserve(count);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    const std::size_t bytes = container.capacity() * sizeof(*container.data());
    if (bytes < 2 * HugePage) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(container.data());
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(HugePage - 1);
    // Only advice: where it is refused, the buffer works just the same.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

// Makes room for `count` elements, keeping the contents: a new buffer is
// advised before the old contents are copied into it.
template <typename Container>
void growLarge(Container& container, std::size_t count) {
    if (count <= container.capacity()) return;
    Container bigger;
    reserveLarge(bigger, count);
    bigger.insert(bigger.end(), container.begin(), container.end());
    container.swap(bigger);
}

}  // namespace quintarel
