#include "data_line_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data_line_packer.h"
#include "line_sink.h"
#include "number_text.h"

namespace quintarel {
namespace {

// The text box's lines as one text, each line ended by "\n".
class JoinedLines final : public LineSink {
  public:
    void clear() override { text.clear(); }
    void replaceAll(std::string_view all) override { text = all; }
    void addLine(std::string_view line) override { (text += line) += '\n'; }
    std::string text;
};

// One section: its values and how it ends (a last-value mark or closeSection).
struct Section {
    std::vector<std::int32_t> values;
    int minDigits;
    bool marked;
};

// The same sections through the text box's packer and through the writer.
void expectSameAsThePacker(const std::vector<Section>& sections, bool hexadecimal) {
    JoinedLines box;
    DataLinePacker packer(box, hexadecimal);
    std::string written;
    DataLineWriter writer([&](std::string_view bytes) { written += bytes; }, "\n", hexadecimal);
    for (const Section& s : sections) {
        packer.startSection();
        writer.startSection();
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            const bool last = s.marked && i + 1 == s.values.size();
            packer.add(s.values[i], s.minDigits, last);
            char text[MaxNumberTextLength];
            const char* end = writeNumberText(text, s.values[i], s.minDigits, hexadecimal);
            writer.add(text, static_cast<std::size_t>(end - text), last);
        }
        if (!s.marked) {
            packer.closeSection();
            writer.closeSection();
        }
    }
    writer.flush();
    EXPECT_EQ(written, box.text);
}

std::vector<std::int32_t> valuesOf(std::size_t count, std::uint32_t seed) {
    std::vector<std::int32_t> values(count);
    for (auto& v : values) {
        seed = seed * 1103515245u + 12345u;
        // Lengths from 1 to 11 characters, the sign among them.
        const int shift = static_cast<int>(seed >> 27);
        v = static_cast<std::int32_t>((seed >> 1) >> shift) * ((seed & 1) != 0 ? -1 : 1);
    }
    return values;
}

// Lines end where the packer ends them: past 62 characters, at a marked
// last value, or at closeSection; decimal continuation lines begin with ","
// and a section closed just after a line ended adds no line.
TEST(DataLineWriter, EndsLinesWhereThePackerDoes) {
    for (const bool hexadecimal : {false, true}) {
        SCOPED_TRACE(hexadecimal ? "hexadecimal" : "decimal");
        const std::vector<Section> sections = {
            {{1, 2, 3}, 0, true},
            {{}, 0, false},                                     // empty, closed
            {{}, 0, true},                                      // empty, never marked
            {std::vector<std::int32_t>(16, 0xABCD), 4, false},  // ends a line exactly: 16 x 4 > 62
            {std::vector<std::int32_t>(15, 0xABCD), 4, false},  // 60: closeSection ends it
            {std::vector<std::int32_t>(31, 7), 2, true},
            {valuesOf(500, 1), 0, true},
            {valuesOf(333, 2), 3, false},
            {{-2147483647 - 1}, 8, true},
        };
        expectSameAsThePacker(sections, hexadecimal);
    }
}

// More than one buffer: the bytes are the same, and every piece but the
// last goes out full.
TEST(DataLineWriter, PassesFullBuffersOnAndLosesNothingBetweenThem) {
    for (const bool hexadecimal : {false, true}) {
        SCOPED_TRACE(hexadecimal ? "hexadecimal" : "decimal");
        expectSameAsThePacker({{valuesOf(400'000, 3), 0, true}}, hexadecimal);

        std::vector<std::size_t> pieces;
        DataLineWriter writer([&](std::string_view bytes) { pieces.push_back(bytes.size()); },
                              "\\par\n", hexadecimal);
        writer.startSection();
        char text[MaxNumberTextLength];
        for (const std::int32_t v : valuesOf(400'000, 4)) {
            const char* end = writeNumberText(text, v, 0, hexadecimal);
            writer.add(text, static_cast<std::size_t>(end - text), false);
        }
        writer.closeSection();
        writer.flush();
        ASSERT_GE(pieces.size(), 2u);
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            EXPECT_GE(pieces[i], DataLineWriter::BufferSize) << i;
    }
}

}  // namespace
}  // namespace quintarel
