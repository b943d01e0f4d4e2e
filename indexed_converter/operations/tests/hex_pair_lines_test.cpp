#include "hex_pair_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "number_text_tables.h"

namespace quintarel {
namespace {

// Line by line, one pair at a time: what the lines are to say.
std::string expectedLines(const std::vector<std::uint8_t>& slots, std::size_t lines,
                          std::uint8_t addend, std::string_view lineEnd) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::size_t line = 0; line < lines && line * HexPairsPerLine < slots.size(); ++line) {
        text += "Data ";
        for (std::size_t i = line * HexPairsPerLine;
             i < slots.size() && i < (line + 1) * HexPairsPerLine; ++i) {
            const auto v = static_cast<std::uint8_t>(slots[i] + addend);
            text += digits[v >> 4];
            text += digits[v & 0xF];
        }
        text += lineEnd;
    }
    return text;
}

// Every byte value at every place of a line (the vector path takes whole
// lines, the last short line is made a pair at a time), with addends that
// wrap, and nothing written past the end it returns.
TEST(HexPairLines, WriteEveryPairAtEveryPlaceAndTheShortLastLine) {
    for (const std::size_t count : {1u, 31u, 32u, 33u, 63u, 64u, 65u, 257u, 1000u}) {
        std::vector<std::uint8_t> slots(count);
        for (std::size_t i = 0; i < count; ++i)
            slots[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
        const std::size_t lines = (count + HexPairsPerLine - 1) / HexPairsPerLine;
        for (const std::uint8_t addend : {0, 1, 0x80, 0xFF}) {
            for (const std::string_view lineEnd : {"\n", "\\par\n"}) {
                const std::string expected = expectedLines(slots, lines, addend, lineEnd);
                std::string out(expected.size() + 128, '#');
                const char* end =
                    hexPairLines(slots.data(), lines, count, addend, lineEnd, out.data());
                ASSERT_EQ(static_cast<std::size_t>(end - out.data()), expected.size())
                    << count << " pixels, addend " << int{addend};
                EXPECT_EQ(out.substr(0, expected.size()), expected) << count;
                EXPECT_EQ(out.substr(expected.size()), std::string(128, '#')) << count;
            }
        }
    }
}

// Fewer lines than the pixels fill: only those lines.
TEST(HexPairLines, StopAfterTheLinesAskedFor) {
    const std::vector<std::uint8_t> slots(100, 0x5A);
    std::string out(400, '#');
    const char* end = hexPairLines(slots.data(), 2, slots.size(), 0, "\n", out.data());
    EXPECT_EQ(std::string(out.c_str(), end), expectedLines(slots, 2, 0, "\n"));
}

TEST(HexPairAddend, FindsTheAddendOnlyForTwoDigitTextsThatWrap) {
    const auto shifted = [](int a, std::size_t count = 256) {
        return NumberTexts(
            count, [a](std::size_t i) { return static_cast<std::int32_t>((i + a) % 256); }, 2,
            true);
    };
    EXPECT_EQ(hexPairAddend(shifted(0)), std::uint8_t{0});
    EXPECT_EQ(hexPairAddend(shifted(1)), std::uint8_t{1});
    EXPECT_EQ(hexPairAddend(shifted(255, 40)), std::uint8_t{255});
    // 255 + 1 written as "100": three digits, no addend.
    EXPECT_EQ(hexPairAddend(NumberTexts(
                  256, [](std::size_t i) { return static_cast<std::int32_t>(i + 1); }, 2, true)),
              std::nullopt);
    EXPECT_EQ(hexPairAddend(NumberTexts(
                  16, [](std::size_t i) { return static_cast<std::int32_t>(i); }, 2, false)),
              std::nullopt);  // decimal
    EXPECT_EQ(hexPairAddend(NumberTexts(
                  16, [](std::size_t i) { return static_cast<std::int32_t>(i * 2); }, 2, true)),
              std::nullopt);
    EXPECT_EQ(hexPairAddend(NumberTexts(
                  0, [](std::size_t) { return 0; }, 2, true)),
              std::nullopt);
}

}  // namespace
}  // namespace quintarel
