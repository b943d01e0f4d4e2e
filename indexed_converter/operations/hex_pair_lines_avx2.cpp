#include <algorithm>
#include <cstring>

#include "hex_pair_lines_variants.h"

#if defined(QUINTAREL_X86_VECTORS)
#include <immintrin.h>

namespace quintarel {

// Each whole line's 32 numbers: the high and low digit of each looked up in
// one shuffle, then interleaved (within each 128-bit half, hence the halves
// put in order first). A shorter last line is made as the plain lines are.
QUINTAREL_AVX2 char* hexPairLinesAvx2(const std::uint8_t* slots, std::size_t lines,
                                      std::size_t count, std::uint8_t addend,
                                      std::string_view lineEnd, char* out) {
    const __m256i digits = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(detail::HexDigits)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i add = _mm256_set1_epi8(static_cast<char>(addend));
    for (std::size_t line = 0; line < lines && count > 0; ++line) {
        const std::size_t n = std::min(HexPairsPerLine, count);
        std::memcpy(out, "Data ", 5);
        out += 5;
        if (n == HexPairsPerLine) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
            v = _mm256_add_epi8(v, add);
            // Bytes 0-7 and 16-23 in the low half, 8-15 and 24-31 in the high
            // one, so that each unpack gives 16 numbers in order.
            v = _mm256_permute4x64_epi64(v, 0xD8);
            const __m256i high =
                _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
            const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(v, nibble));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi8(high, low));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                                _mm256_unpackhi_epi8(high, low));
            out += 2 * HexPairsPerLine;
        } else {
            out = hexPairsOneByOne(slots, n, addend, out);
        }
        std::memcpy(out, lineEnd.data(), lineEnd.size());
        out += lineEnd.size();
        slots += n;
        count -= n;
    }
    return out;
}

}  // namespace quintarel

#endif
