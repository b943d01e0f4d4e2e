#pragma once
// Pictures and listings can be hundreds of megabytes, filled once and read
// straight through. Their memory is taken so that first touching it costs as
// few page faults as the system allows: huge pages over big buffers, all
// pages at once for middling ones, and the last big buffer freed is kept for
// the next one (the next picture of a batch, the next load of a window).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace quintarel {

// The huge page size asked for (x86-64's).
inline constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

// Raw memory for large buffers. Not zeroed: a reused block holds what was
// written there before. Throws std::bad_alloc when memory runs out.
void* allocateLarge(std::size_t bytes);

// While one lives, large blocks this thread takes are mapped without their
// pages being faulted in: a page costs memory only once it is written. For
// buffers whose claimed size is not yet backed by data (a picture whose
// rows are still to come).
class LazyCommit {
  public:
    LazyCommit() noexcept;
    ~LazyCommit();
    LazyCommit(const LazyCommit&) = delete;
    LazyCommit& operator=(const LazyCommit&) = delete;

  private:
    bool was_;
};
void freeLarge(void* block, std::size_t bytes) noexcept;

// A standard allocator over allocateLarge. Elements are default-initialised,
// so that resizing a buffer of numbers does not write every element before
// the decoder does.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* p, std::size_t count) noexcept { freeLarge(p, count * sizeof(T)); }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    template <typename U>
    friend bool operator==(const LargeAllocator&, const LargeAllocator<U>&) noexcept {
        return true;
    }
};

// A picture's pixels, 0x00BBGGRR each.
using PixelBuffer = std::vector<std::uint32_t, LargeAllocator<std::uint32_t>>;

// Reserves room for `count` elements without touching it. Containers with
// the standard allocator: huge pages are asked for over the whole 2 MiB
// pages inside the block.
template <typename Container>
void reserveLarge(Container& container, std::size_t count);

// Makes room for `count` elements, keeping the contents: a new buffer is
// reserved before the old contents are copied into it.
template <typename Container>
void growLarge(Container& container, std::size_t count) {
    if (count <= container.capacity()) return;
    Container bigger;
    reserveLarge(bigger, count);
    bigger.insert(bigger.end(), container.begin(), container.end());
    container.swap(bigger);
}

// Asks for huge pages over the whole 2 MiB pages of [begin, begin + bytes);
// only advice, so a refusal changes nothing.
void adviseHugePages(const void* begin, std::size_t bytes) noexcept;

// Faults in every page of [begin, begin + bytes), memory about to be
// written, in one call: touched one at a time, each fresh page of a buffer
// of some hundred kilobytes costs a fault of its own, which under a
// hypervisor takes ten times as long. Below 64 KiB, and where the system
// cannot, nothing is done; the contents are left as they are.
void populatePages(void* begin, std::size_t bytes) noexcept;

// Faults in a buffer's pages a huge page at a time as its writers reach
// them: a buffer sized for a claim its data may not back (a picture whose
// rows are still to come, under LazyCommit) costs memory only as far as it
// is written, while the pages written are still faulted in a whole huge
// page per call. Any thread may call reach; a page another thread is still
// faulting in may be written meanwhile.
class PagesOnReach {
  public:
    PagesOnReach(void* begin, std::size_t bytes) noexcept
        : begin_(static_cast<char*>(begin)), bytes_(bytes) {}
    // Before the bytes up to `end` (from the buffer's start) are written.
    void reach(std::size_t end) noexcept {
        end = end < bytes_ ? end : bytes_;
        for (std::size_t unit = next_.load(std::memory_order_relaxed);
             unit * HugePageBytes < end;) {
            if (!next_.compare_exchange_weak(unit, unit + 1, std::memory_order_relaxed)) continue;
            const std::size_t from = unit * HugePageBytes;
            const std::size_t left = bytes_ - from;
            populatePages(begin_ + from, left < HugePageBytes ? left : HugePageBytes);
            ++unit;
        }
    }

  private:
    char* const begin_;
    const std::size_t bytes_;
    std::atomic<std::size_t> next_ = 0;  // the huge pages handed out so far
};

// Resizes `container` to `count` elements; when it must grow, its new
// memory is faulted in at once first (populatePages).
template <typename Container>
void resizePopulated(Container& container, std::size_t count) {
    if (count > container.capacity()) {
        container.reserve(count);
        populatePages(container.data(), container.capacity() * sizeof(*container.data()));
    }
    container.resize(count);
}

template <typename Container>
void reserveLarge(Container& container, std::size_t count) {
    container.reserve(count);
    adviseHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}

}  // namespace quintarel
