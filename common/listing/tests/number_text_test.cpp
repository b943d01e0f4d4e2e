/*
 * Checks numberText against a table. In hexadecimal a value is padded with zeros to the asked-for
 * digits and never cut. A negative value is written as its eight-digit 32-bit two's complement
 * whatever digits were asked. In decimal the digit count changes nothing and negatives keep their
 * minus sign.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace quintarel {
namespace {

TEST(NumberTextTest, Table) {
    struct Case {
        std::int32_t value;
        int digits;
        bool hexadecimal;
        const char* text;
    };
    const Case cases[] = {
        {0, 4, true, "0000"},
        {0x801F, 4, true, "801F"},
        {0xABC, 4, true, "0ABC"},
        {5, 2, true, "05"},
        {255, 2, true, "FF"},
        {256, 2, true, "100"},  // more digits than asked for are all kept
        {-1, 2, true, "FFFFFFFF"},
        {-1, 4, true, "FFFFFFFF"},
        {std::numeric_limits<std::int32_t>::min(), 2, true, "80000000"},
        {0, 2, false, "0"},
        {65535, 4, false, "65535"},
        {7, 2, false, "7"},
        {-1, 2, false, "-1"},
        {std::numeric_limits<std::int32_t>::min(), 2, false, "-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), 4, false, "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value, c.digits, c.hexadecimal), c.text) << c.value;
}

}  // namespace
}  // namespace quintarel
