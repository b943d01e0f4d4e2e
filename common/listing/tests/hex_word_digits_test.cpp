// Every word's four digits are those the number text gives it.
#include "hex_word_digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "listing_vocabulary.h"
#include "number_text.h"

namespace quintarel {
namespace {

TEST(HexWordDigits, EveryWordAsTheNumberText) {
    static_assert(hexWordDigits(0) == 0x30303030u);  // "0000" whichever the byte order
    int differing = 0;
    for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
        const std::uint32_t digits = hexWordDigits(word);
        char text[4];
        std::memcpy(text, &digits, 4);
        if (std::string(text, 4) != numberText(static_cast<std::int32_t>(word), 4, true))
            ++differing;
    }
    EXPECT_EQ(differing, 0);
    const std::uint32_t sample = hexWordDigits(0x9AF0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sample), 4), "9AF0");
}

}  // namespace
}  // namespace quintarel
