// The vector lines of two hexadecimal digits a pixel are the plain lines'
// bytes: whole lines, a shorter last line, fewer lines asked than the
// pixels fill, every byte value with addends that wrap round.
#include "hex_pair_lines_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quintarel {
namespace {

TEST(HexPairLinesVariants, SameBytesAsThePlainLines) {
    // Null in a build without the variant.
    const std::vector<HexPairLines> built{hexPairLinesAvx2};
    const HexPairLines avx2 = built.front();
    if (avx2 == nullptr || processorVectorLevel() < VectorLevel::Avx2)
        GTEST_SKIP() << "no vector variant runs on this machine";
    std::vector<std::uint8_t> slots(300);
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<std::uint8_t>(i * 37);
    struct Case {
        std::size_t lines, count;
    };
    const Case cases[] = {{0, 10}, {1, 0},  {1, 1},  {1, 31},  {1, 32},
                          {1, 33}, {2, 64}, {3, 65}, {9, 300}, {4, 300}};
    for (const Case& c : cases)
        for (const std::uint8_t addend : {0, 1, 200, 255})
            for (const std::string_view lineEnd : {"\n", "\\par\n"}) {
                std::vector<char> expected(c.lines * (5 + 64 + lineEnd.size()) + 64);
                std::vector<char> actual(expected.size());
                char* plainEnd = hexPairLinesPlain(slots.data(), c.lines, c.count, addend, lineEnd,
                                                   expected.data());
                char* vectorEnd =
                    avx2(slots.data(), c.lines, c.count, addend, lineEnd, actual.data());
                const std::string where = std::to_string(c.lines) + " lines of " +
                                          std::to_string(c.count) + ", addend " +
                                          std::to_string(addend);
                EXPECT_EQ(std::string(actual.data(), vectorEnd),
                          std::string(expected.data(), plainEnd))
                    << where;
            }
}

}  // namespace
}  // namespace quintarel
