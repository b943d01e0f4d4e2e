#include "known_slots_variants.h"

#if defined(QUINTAREL_X86_VECTORS)
#include <immintrin.h>

namespace quintarel {

// GCC 12's vector intrinsics start from an "undefined" value it then warns of.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen pixels at a time: each colour's entry is gathered from its place
// and is its own when it holds that colour; ClearPixel's slot is the
// table's. Any other value's place is still in the table (a product
// shifted right), and no entry holds it.
QUINTAREL_AVX512 bool slotsOfKnownColoursAvx512(const std::uint32_t* pixels, std::size_t n,
                                                const SlotTable& table, std::uint32_t given,
                                                std::uint8_t* out) {
    const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(table.multiplier()));
    const __m512i clear = _mm512_set1_epi32(static_cast<int>(SlotTable::Colours));
    const __m512i clearLess = _mm512_set1_epi32(static_cast<int>(table.clearSlot() - 1));
    const __m512i low = _mm512_set1_epi32(0xFF);
    const __m512i known = _mm512_set1_epi32(static_cast<int>(given));
    const std::uint32_t* const entries = table.entries();
    __mmask16 unknown = 0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i pixel = _mm512_loadu_si512(pixels + i);
        const __m512i at =
            _mm512_srli_epi32(_mm512_mullo_epi32(pixel, multiplier), 32 - SlotTable::Bits);
        const __m512i e = _mm512_i32gather_epi32(at, entries, 4);
        const __mmask16 isClear = _mm512_cmpeq_epu32_mask(pixel, clear);
        const __mmask16 found = _mm512_cmpeq_epu32_mask(_mm512_srli_epi32(e, 8), pixel) | isClear;
        const __m512i less = _mm512_mask_blend_epi32(isClear, _mm512_and_si512(e, low), clearLess);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm512_cvtepi32_epi8(less));
        unknown |= static_cast<__mmask16>(~(found & _mm512_cmplt_epu32_mask(less, known)));
    }
    return unknown == 0 && slotsOfKnownColoursPlain(pixels + i, n - i, table, given, out + i);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace quintarel

#endif
