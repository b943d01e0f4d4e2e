#include "known_slots.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__SANITIZE_THREAD__)
#include <immintrin.h>
#define QUINTAREL_GATHERS 1
#endif

namespace quintarel {

SlotTable::SlotTable(std::uint32_t multiplier) : multiplier_(multiplier) {
    entries_.fill(0);
    entries_[place(0)] = emptyEntry(place(0));
}

bool SlotTable::add(std::uint32_t colour, std::uint32_t slot) {
    if (colour == Colours) {
        __atomic_store_n(&clear_, slot, __ATOMIC_RELAXED);
        return true;
    }
    if (colour > Colours) return true;
    const std::uint32_t at = place(colour);
    const std::uint32_t e = __atomic_load_n(&entries_[at], __ATOMIC_RELAXED);
    if (e != emptyEntry(at)) return (e >> 8) == colour;
    __atomic_store_n(&entries_[at], (colour << 8) | ((slot - 1) & 0xFFu), __ATOMIC_RELAXED);
    return true;
}

std::unique_ptr<SlotTable> SlotTable::fitting(const Given& given, std::uint32_t& multiplier,
                                              int tries) {
    for (int t = 0; t < tries; ++t) {
        multiplier = nextMultiplier(multiplier);
        auto table = std::make_unique<SlotTable>(multiplier);
        bool fits = true;
        for (const auto& [colour, slot] : given) fits = fits && table->add(colour, slot);
        if (fits) return table;
    }
    return nullptr;
}

KnownColours::KnownColours(int refitTries) : refitTries_(refitTries) {
    tables_.push_back(std::make_unique<SlotTable>(multiplier_));
}

void KnownColours::add(std::uint32_t colour, std::uint32_t slot) {
    given_.emplace_back(colour, slot);
    if (tables_.back()->add(colour, slot)) return;
    if (auto table = SlotTable::fitting(given_, multiplier_, refitTries_)) {
        tables_.push_back(std::move(table));
        leftOut_.clear();
    } else {
        leftOut_.emplace_back(colour, slot);
    }
}

namespace {

bool slotsOneByOne(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                   std::uint32_t given, std::uint8_t* out) {
    bool unknown = false;
    for (std::size_t i = 0; i < n; ++i) {
        // A slot set meanwhile is, either way, not yet known.
        const std::uint32_t slot = table.slotOf(pixels[i]);
        out[i] = static_cast<std::uint8_t>(slot - 1);
        unknown |= slot - 1 >= given;  // 0 (none) wraps round
    }
    return !unknown;
}

#if defined(QUINTAREL_GATHERS)
// GCC 12's vector intrinsics start from an "undefined" value it then warns of.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen pixels at a time: each colour's entry is gathered from its place
// and is its own when it holds that colour; ClearPixel's slot is the
// table's. Any other value's place is still in the table (a product
// shifted right), and no entry holds it.
__attribute__((target("avx512f,avx512bw,avx512vl"))) bool slotsGathered(const std::uint32_t* pixels,
                                                                        std::size_t n,
                                                                        const SlotTable& table,
                                                                        std::uint32_t given,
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
    return unknown == 0 && slotsOneByOne(pixels + i, n - i, table, given, out + i);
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

bool slotsOfKnownColours(const std::uint32_t* pixels, std::size_t n, const SlotTable& table,
                         std::uint32_t given, std::uint8_t* out) {
#if defined(QUINTAREL_GATHERS)
    static const bool gathers = hasGathers();
    if (gathers) return slotsGathered(pixels, n, table, given, out);
#endif
    return slotsOneByOne(pixels, n, table, given, out);
}

}  // namespace quintarel
