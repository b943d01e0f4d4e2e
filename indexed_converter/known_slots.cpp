#include "known_slots.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__SANITIZE_THREAD__)
#include <immintrin.h>
#define QUINTAREL_GATHERS 1
#endif

namespace quintarel {
namespace {

bool slotsOneByOne(const std::uint32_t* pixels, std::size_t n, const std::uint16_t* entries,
                   std::uint32_t given, std::uint8_t* out) {
    bool unknown = false;
    for (std::size_t i = 0; i < n; ++i) {
        // A slot set meanwhile is, either way, not yet known.
        const std::uint32_t slot = ColourIndex::slotOf(entries, pixels[i]);
        out[i] = static_cast<std::uint8_t>(slot - 1);
        unknown |= slot - 1 >= given;  // 0 (none yet) wraps round
    }
    return !unknown;
}

#if defined(QUINTAREL_GATHERS)
// GCC 12's vector intrinsics start from an "undefined" value it then warns of.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen pixels at a time. A gather reads four bytes from each entry's
// place, the entry and the one after it (hence the index's last entry); an
// aligned two-byte entry is read whole, whatever is written next to it.
__attribute__((target("avx512f,avx512bw,avx512vl"))) bool slotsGathered(
    const std::uint32_t* pixels, std::size_t n, const std::uint16_t* entries, std::uint32_t given,
    std::uint8_t* out) {
    const __m512i noKey = _mm512_set1_epi32(static_cast<int>(ColourIndex::NoKey));
    const __m512i low = _mm512_set1_epi32(0xFFFF);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i known = _mm512_set1_epi32(static_cast<int>(given));
    __mmask16 unknown = 0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i key = _mm512_min_epu32(_mm512_loadu_si512(pixels + i), noKey);
        const __m512i slot = _mm512_and_si512(_mm512_i32gather_epi32(key, entries, 2), low);
        const __m512i less = _mm512_sub_epi32(slot, one);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm512_cvtepi32_epi8(less));
        unknown |= _mm512_cmpge_epu32_mask(less, known);
    }
    return unknown == 0 && slotsOneByOne(pixels + i, n - i, entries, given, out + i);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool hasGathers() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
}
#endif

}  // namespace

bool slotsOfKnownColours(const std::uint32_t* pixels, std::size_t n, const std::uint16_t* entries,
                         std::uint32_t given, std::uint8_t* out) {
#if defined(QUINTAREL_GATHERS)
    static const bool gathers = hasGathers();
    if (gathers) return slotsGathered(pixels, n, entries, given, out);
#endif
    return slotsOneByOne(pixels, n, entries, given, out);
}

}  // namespace quintarel
