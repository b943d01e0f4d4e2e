/*
 * Fills the lookup tables through writeNumberText; the 65536 colour words get their four digits
 * once, on the first get().
 */
#include "number_text_tables.h"

#include "listing_vocabulary.h"

namespace quintarel {

HexWordTexts::HexWordTexts() : texts_(0x10000) {
    for (std::uint32_t w = 0; w < 0x10000; ++w) {
        char text[MaxNumberTextLength];
        writeNumberText(text, static_cast<std::int32_t>(w), ColourWordDigits, true);
        // ColourWordDigits is 4 and a 16-bit word never needs more, so every text is exactly four
        // characters.
        std::memcpy(texts_[w].data(), text, 4);
    }
}

const HexWordTexts& HexWordTexts::get() {
    static const HexWordTexts table;
    return table;
}

std::size_t NumberTexts::commonLength() const {
    if (entries_.empty()) return 0;
    const std::size_t length = entries_.front().length;
    for (const Entry& e : entries_)
        if (e.length != length) return 0;
    return length;
}

}  // namespace quintarel
