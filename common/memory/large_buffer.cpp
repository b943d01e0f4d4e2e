#include "large_buffer.h"

#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under AddressSanitizer every buffer comes from the ordinary heap, so that
// reads past its end and uses after it was freed are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define QUINTAREL_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUINTAREL_PLAIN_HEAP 1
#endif
#endif

namespace quintarel {
namespace {

// Unused where there are no huge pages (WebAssembly).
[[maybe_unused]] constexpr std::size_t HugePage = HugePageBytes;

thread_local bool lazyCommit = false;

#if defined(__linux__) && !defined(QUINTAREL_PLAIN_HEAP)
#define QUINTAREL_LARGE_PAGES 1

constexpr std::size_t Page = 4096;
// Below this the ordinary heap serves: a sprite's buffer costs no system call.
constexpr std::size_t HeapBytes = std::size_t{64} << 10;
#if defined(MADV_POPULATE_WRITE)
constexpr int PopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int PopulateWrite = 23;  // Linux 5.14; older systems refuse it, which is harmless
#endif

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

// The size actually mapped for a request of `bytes`.
std::size_t mappedSize(std::size_t bytes) {
    return bytes < HugePage ? roundUp(bytes, Page) : roundUp(bytes, HugePage);
}

void* mapOrThrow(std::size_t bytes, int flags) {
    void* p =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

// A block of whole huge pages on a huge-page boundary, so that the kernel
// can back all of it with huge pages; then every page is faulted in with one
// call rather than one fault at a time.
void* mapHuge(std::size_t bytes) {
    auto* raw = static_cast<char*>(mapOrThrow(bytes + HugePage, 0));
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    const std::size_t lead = (HugePage - (address & (HugePage - 1))) & (HugePage - 1);
    if (lead != 0) ::munmap(raw, lead);
    if (HugePage - lead != 0) ::munmap(raw + lead + bytes, HugePage - lead);
    char* block = raw + lead;
#if defined(MADV_HUGEPAGE)
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    if (!lazyCommit) ::madvise(block, bytes, PopulateWrite);
    return block;
}

// The last big block freed, kept for the next request of about its size.
struct KeptBlock {
    std::mutex mutex;
    void* block = nullptr;
    std::size_t bytes = 0;
};

KeptBlock& kept() {
    static KeptBlock k;
    return k;
}

#endif

}  // namespace

LazyCommit::LazyCommit() noexcept : was_(lazyCommit) { lazyCommit = true; }
LazyCommit::~LazyCommit() { lazyCommit = was_; }

void* allocateLarge(std::size_t bytes) {
#if defined(QUINTAREL_LARGE_PAGES)
    if (bytes < HeapBytes) return ::operator new(bytes == 0 ? 1 : bytes);
    const std::size_t size = mappedSize(bytes);
    if (size < HugePage) return mapOrThrow(size, MAP_POPULATE);
    KeptBlock& k = kept();
    {
        std::lock_guard lock(k.mutex);
        if (k.block) {
            void* block = k.block;
            const std::size_t had = k.bytes;
            k.block = nullptr;
            // Too small, or far too big to be worth its memory: given back.
            if (had >= size && had <= 2 * size) {
                if (had > size) ::munmap(static_cast<char*>(block) + size, had - size);
                return block;
            }
            ::munmap(block, had);
        }
    }
    return mapHuge(size);
#else
    return ::operator new(bytes == 0 ? 1 : bytes);
#endif
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (!block) return;
#if defined(QUINTAREL_LARGE_PAGES)
    if (bytes < HeapBytes) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = mappedSize(bytes);
    if (size < HugePage) {
        ::munmap(block, size);
        return;
    }
    KeptBlock& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.block) ::munmap(k.block, k.bytes);
    k.block = block;
    k.bytes = size;
#else
    (void)bytes;
    ::operator delete(block);
#endif
}

void adviseHugePages(const void* begin, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes < 2 * HugePage) return;
    // The pages are found by the address's value, the pointer to them by
    // stepping from `begin` (no integer is turned back into a pointer).
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(HugePage - 1);
    auto* const at = static_cast<char*>(const_cast<void*>(begin)) + (first - start);
    if (last > first) ::madvise(at, last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void populatePages(void* begin, std::size_t bytes) noexcept {
#if defined(QUINTAREL_LARGE_PAGES)
    if (bytes < HeapBytes) return;
    // From the start of the page that holds `begin` (the madvise call takes
    // whole pages; the part before the buffer is mapped already).
    const std::size_t lead = reinterpret_cast<std::uintptr_t>(begin) & (Page - 1);
    ::madvise(static_cast<char*>(begin) - lead, bytes + lead, PopulateWrite);
#else
    (void)begin;
    (void)bytes;
#endif
}

}  // namespace quintarel
