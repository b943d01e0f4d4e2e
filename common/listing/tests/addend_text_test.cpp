/*
 * Tests which addend texts parse as 32-bit integers, in decimal or in a "$" hexadecimal form, and
 * that addendOf fails with the conversion error quoting the text unchanged.
 */
#include "addend_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "expect_throw_message.h"
#include "platform_error.h"

namespace quintarel {
namespace {

TEST(AddendText, WhichTextsAreIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Decimal text must lie within -2147483647 to 2147483647, so "-2147483648" is refused, yet
    // "$80000000" is read as the 32-bit pattern and gives the lowest value; leading zeros never
    // count toward either limit.
    const Case cases[] = {
        {"0", 0},
        {"240", 240},
        {"+5", 5},
        {"-1", -1},
        {"-0", 0},
        {" 7", 7},
        {"   -12", -12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"-0002147483647", -2147483647},
        {"00000000000000000001", 1},
        {"$0", 0},
        {"$ff", 255},
        {"$Ab", 0xAB},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$0000000000FFFFFFFF", -1},
        {" $10", 16},
        // Not integers.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"7 ", std::nullopt},
        {"\t7", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"$", std::nullopt},
        {"-$1", std::nullopt},
        {"+$1", std::nullopt},
        {"$-1", std::nullopt},
        {"$ 1", std::nullopt},
        {"$1 ", std::nullopt},
        {"$G", std::nullopt},
        {"$100000000", std::nullopt},
        {"１", std::nullopt},  // a full-width digit
    };
    for (const auto& c : cases) EXPECT_EQ(parseAddendText(c.text), c.value) << '"' << c.text << '"';
}

TEST(AddendText, NotAnIntegerRaisesTheConversionErrorWithTheTextAsTyped) {
    EXPECT_EQ(addendOf(" -3"), -3);
    // Only leading spaces are allowed: " -3" gives -3, while the trailing space of "7 " fails and
    // stays in the message.
    EXPECT_THROW_MSG(addendOf("7 "), PlatformError, "'7 ' は整数ではありません");
}

}  // namespace
}  // namespace quintarel
