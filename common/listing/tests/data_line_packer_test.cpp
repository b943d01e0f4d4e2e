#include "data_line_packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_box_lines.h"
#include "text_lines.h"

namespace quintarel {
namespace {

struct Section {
    std::vector<std::int32_t> values;
    int digits;
    bool closesAtLastValue;  // else closed by closeSection()
};

std::vector<std::string> pack(bool hexadecimal, const std::vector<Section>& sections) {
    TextBoxLines sink(Unlimited);
    DataLinePacker packer(sink, hexadecimal);
    for (const auto& section : sections) {
        packer.startSection();
        for (std::size_t i = 0; i < section.values.size(); ++i)
            packer.add(section.values[i], section.digits,
                       section.closesAtLastValue && i + 1 == section.values.size());
        if (!section.closesAtLastValue) packer.closeSection();
    }
    return testing::linesOf(sink);
}

std::vector<std::int32_t> repeat(std::int32_t value, int count) {
    return std::vector<std::int32_t>(static_cast<std::size_t>(count), value);
}

TEST(DataLinePackerTest, Hexadecimal) {
    const std::string sixteenWords = "Data " + std::string(64, 'F');
    EXPECT_EQ(pack(true, {{{0xFFFF, 0x801F, 0xFC00, 0x8000}, 4, false}}),
              (std::vector<std::string>{"Data FFFF801FFC008000"}));
    // Sixteen words fill a line exactly; closing then writes nothing.
    EXPECT_EQ(pack(true, {{repeat(0xFFFF, 16), 4, false}}),
              (std::vector<std::string>{sixteenWords}));
    EXPECT_EQ(pack(true, {{repeat(0xFFFF, 17), 4, false}}),
              (std::vector<std::string>{sixteenWords, "Data FFFF"}));
    // 32 two-digit numbers to a line.
    std::string ones;
    for (int i = 0; i < 32; ++i) ones += "01";
    EXPECT_EQ(pack(true, {{repeat(1, 33), 2, true}}),
              (std::vector<std::string>{"Data " + ones, "Data 01"}));
    // A last value that fills the line is written once.
    EXPECT_EQ(pack(true, {{repeat(0xFFFF, 16), 4, true}}),
              (std::vector<std::string>{sixteenWords}));
    EXPECT_EQ(pack(true, {{{}, 4, false}}), (std::vector<std::string>{}));
}

TEST(DataLinePackerTest, DecimalSeparatorFollowsTheLengthTest) {
    EXPECT_EQ(pack(false, {{{65535, 32799, 64512}, 4, false}}),
              (std::vector<std::string>{"Data 65535,32799,64512,"}));
    EXPECT_EQ(pack(false, {{{0, 0, 1, 1}, 2, true}}), (std::vector<std::string>{"Data 0,0,1,1"}));
    EXPECT_EQ(pack(false, {{{-1, 0}, 2, true}}), (std::vector<std::string>{"Data -1,0"}));
    EXPECT_EQ(pack(false, {{{}, 4, false}}), (std::vector<std::string>{}));
}

TEST(DataLinePackerTest, DecimalBoundaryAt62And63Characters) {
    // Ten 5-digit values with separators: 10*6 = 60, then "12" makes 62: not full.
    std::vector<std::int32_t> values = repeat(65535, 10);
    values.push_back(12);
    const std::string sixty = [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += "65535,";
        return s;
    }();
    EXPECT_EQ(pack(false, {{values, 4, false}}),
              (std::vector<std::string>{"Data " + sixty + "12,"}));
    // "123" makes 63: the line is written without its separator, the pending text
    // becomes "," and closing writes nothing.
    values.back() = 123;
    EXPECT_EQ(pack(false, {{values, 4, false}}),
              (std::vector<std::string>{"Data " + sixty + "123"}));
    // A further value starts the next line with ",".
    values.push_back(7);
    EXPECT_EQ(pack(false, {{values, 4, false}}),
              (std::vector<std::string>{"Data " + sixty + "123", "Data ,7,"}));
    EXPECT_EQ(pack(false, {{values, 4, true}}),
              (std::vector<std::string>{"Data " + sixty + "123", "Data ,7"}));
}

TEST(DataLinePackerTest, SectionsStartEmpty) {
    // A decimal section ending with a full line leaves "," pending; the next
    // section must not begin with it.
    std::vector<std::int32_t> full = repeat(65535, 11);
    const auto lines = pack(false, {{full, 4, false}, {{1, 2}, 2, true}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Data 1,2");
}

}  // namespace
}  // namespace quintarel
