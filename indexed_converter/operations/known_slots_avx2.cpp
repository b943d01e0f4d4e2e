#include "known_slots_variants.h"

#if defined(QUINTAREL_X86_VECTORS)
#include <immintrin.h>

namespace quintarel {

// GCC 12's vector intrinsics start from an "undefined" value it then warns of.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Eight pixels at a time, as the 512-bit variant does sixteen. Without
// unsigned comparisons, "less than given" compares with the sign bits
// flipped; the slot bytes are the low bytes of the eight lanes, gathered
// by a shuffle within each half and a permute across them.
QUINTAREL_AVX2 bool slotsOfKnownColoursAvx2(const std::uint32_t* pixels, std::size_t n,
                                            const SlotTable& table, std::uint32_t given,
                                            std::uint8_t* out) {
    const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(table.multiplier()));
    const __m256i clear = _mm256_set1_epi32(static_cast<int>(SlotTable::Colours));
    const __m256i clearLess = _mm256_set1_epi32(static_cast<int>(table.clearSlot() - 1));
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i known = _mm256_set1_epi32(static_cast<int>(given ^ 0x80000000u));
    const __m256i lowBytes =
        _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i halves = _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1);
    const auto* const entries = reinterpret_cast<const int*>(table.entries());
    __m256i allKnown = _mm256_set1_epi32(-1);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pixel = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        const __m256i at =
            _mm256_srli_epi32(_mm256_mullo_epi32(pixel, multiplier), 32 - SlotTable::Bits);
        const __m256i e = _mm256_i32gather_epi32(entries, at, 4);
        const __m256i isClear = _mm256_cmpeq_epi32(pixel, clear);
        const __m256i found =
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(e, 8), pixel), isClear);
        const __m256i less = _mm256_blendv_epi8(_mm256_and_si256(e, low), clearLess, isClear);
        const __m256i below = _mm256_cmpgt_epi32(known, _mm256_xor_si256(less, sign));
        allKnown = _mm256_and_si256(allKnown, _mm256_and_si256(found, below));
        const __m256i bytes =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(less, lowBytes), halves);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    }
    return _mm256_movemask_epi8(allKnown) == -1 &&
           slotsOfKnownColoursPlain(pixels + i, n - i, table, given, out + i);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace quintarel

#endif
