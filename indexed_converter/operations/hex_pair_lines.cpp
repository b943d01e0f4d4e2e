#include "hex_pair_lines.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__SANITIZE_THREAD__)
#include <immintrin.h>
#define QUINTAREL_HEX_VECTORS 1
#endif

namespace quintarel {
namespace {

const char* pairOf(std::uint8_t v) { return detail::Hex.pairs[v]; }

char* pairsOneByOne(const std::uint8_t* slots, std::size_t n, std::uint8_t addend, char* p) {
    for (std::size_t i = 0; i < n; ++i, p += 2)
        std::memcpy(p, pairOf(static_cast<std::uint8_t>(slots[i] + addend)), 2);
    return p;
}

#if defined(QUINTAREL_HEX_VECTORS)
// A whole line's 32 numbers: the high and low digit of each looked up in
// one shuffle, then interleaved (within each 128-bit half, hence the
// halves put in order first).
__attribute__((target("avx2"))) char* lineOfPairs(const std::uint8_t* slots, std::uint8_t addend,
                                                  char* p) {
    const __m256i digits = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(detail::HexDigits)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slots));
    v = _mm256_add_epi8(v, _mm256_set1_epi8(static_cast<char>(addend)));
    // Bytes 0-7 and 16-23 in the low half, 8-15 and 24-31 in the high one,
    // so that each unpack gives 16 numbers in order.
    v = _mm256_permute4x64_epi64(v, 0xD8);
    const __m256i high =
        _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(v, nibble));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_unpacklo_epi8(high, low));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), _mm256_unpackhi_epi8(high, low));
    return p + 2 * HexPairsPerLine;
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

std::optional<std::uint8_t> hexPairAddend(const NumberTexts& texts) {
    if (texts.size() == 0 || texts[0].length != 2) return std::nullopt;
    // The addend is the first text's value; every text then follows from it.
    std::uint8_t addend = 0;
    while (std::memcmp(texts[0].text, pairOf(addend), 2) != 0)
        if (++addend == 0) return std::nullopt;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].length != 2 ||
            std::memcmp(texts[i].text, pairOf(static_cast<std::uint8_t>(i + addend)), 2) != 0)
            return std::nullopt;
    return addend;
}

char* hexPairLines(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                   std::uint8_t addend, std::string_view lineEnd, char* out) {
#if defined(QUINTAREL_HEX_VECTORS)
    static const bool vectors = hasAvx2();
#endif
    for (std::size_t line = 0; line < lines && count > 0; ++line) {
        const std::size_t n = std::min(HexPairsPerLine, count);
        std::memcpy(out, "Data ", 5);
        out += 5;
#if defined(QUINTAREL_HEX_VECTORS)
        if (vectors && n == HexPairsPerLine)
            out = lineOfPairs(slots, addend, out);
        else
#endif
            out = pairsOneByOne(slots, n, addend, out);
        std::memcpy(out, lineEnd.data(), lineEnd.size());
        out += lineEnd.size();
        slots += n;
        count -= n;
    }
    return out;
}

}  // namespace quintarel
