/*
 * Writes indexed-listing data lines as hexadecimal pairs of each slot byte plus an addend, and
 * finds the addend under which a table of number texts matches those pairs; hexPairLines hands the
 * lines to a variant chosen by pickVariant.
 */
#include "hex_pair_lines.h"

#include <algorithm>
#include <cstring>

#include "hex_pair_lines_variants.h"

namespace quintarel {

namespace {

const char* pairOf(std::uint8_t v) { return detail::Hex.pairs[v]; }

}  // namespace

char* hexPairsOneByOne(const std::uint8_t* slots, std::size_t n, std::uint8_t addend, char* p) {
    for (std::size_t i = 0; i < n; ++i, p += 2)
        std::memcpy(p, pairOf(static_cast<std::uint8_t>(slots[i] + addend)), 2);
    return p;
}

char* hexPairLinesPlain(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                        std::uint8_t addend, std::string_view lineEnd, char* out) {
    for (std::size_t line = 0; line < lines && count > 0; ++line) {
        const std::size_t n = std::min(HexPairsPerLine, count);
        std::memcpy(out, "Data ", 5);
        out = hexPairsOneByOne(slots, n, addend, out + 5);
        std::memcpy(out, lineEnd.data(), lineEnd.size());
        out += lineEnd.size();
        slots += n;
        count -= n;
    }
    return out;
}

std::optional<std::uint8_t> hexPairAddend(const NumberTexts& texts) {
    if (texts.size() == 0 || texts[0].length != 2) return std::nullopt;
    // The addend is the first text's value; every text then follows from it.
    std::uint8_t addend = 0;
    // Tries all 256 addends in turn; wrapping back to 0 means none matched the first text.
    while (std::memcmp(texts[0].text, pairOf(addend), 2) != 0)
        if (++addend == 0) return std::nullopt;
    // With the addend fixed, text i must be the pair of (i + addend) mod 256; with addend 5, text
    // 3 must match the pair of 8.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].length != 2 ||
            std::memcmp(texts[i].text, pairOf(static_cast<std::uint8_t>(i + addend)), 2) != 0)
            return std::nullopt;
    return addend;
}

char* hexPairLines(const std::uint8_t* slots, std::size_t lines, std::size_t count,
                   std::uint8_t addend, std::string_view lineEnd, char* out) {
    return pickVariant<HexPairLines>(hexPairLinesPlain, hexPairLinesAvx2, nullptr)(
        slots, lines, count, addend, lineEnd, out);
}

}  // namespace quintarel
