#include "rtf_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "utf8.h"

namespace quintarel {
namespace {

// Just enough of an RTF reader to get the paragraphs' text back: groups,
// destinations skipped, \par, \tab, \uN with \uc1, \'xx, escaped symbols.
std::vector<std::string> readParagraphs(const std::string& rtf) {
    std::vector<std::string> paragraphs;
    std::string current;
    int depth = 0;
    int skipDepth = -1;  // inside a destination such as the font table
    int skipChars = 0;
    char16_t highSurrogate = 0;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth, ++i;
            continue;
        }
        if (c == '}') {
            // skipDepth was taken after the destination's '{' raised depth, so equality here means
            // its own closing brace.
            if (depth == skipDepth) skipDepth = -1;
            --depth, ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const bool skipping = skipDepth != -1;
        if (c != '\\') {
            if (skipChars > 0) {
                --skipChars;
            } else if (!skipping) {
                current += c;
            }
            ++i;
            continue;
        }
        ++i;
        const char n = rtf[i];
        // Escaped specials stand for themselves, as "back\\slash {braces}" in the round-trip test
        // needs.
        if (n == '\\' || n == '{' || n == '}') {
            if (!skipping) current += n;
            ++i;
            continue;
        }
        if (n == '\'') {
            i += 3;  // a code page byte: only the font name uses them here
            continue;
        }
        std::string word;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
        std::string number;
        if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
            number += rtf[i++];
            while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
                number += rtf[i++];
        }
        // Only one space belongs to the word; a second, as at the start of " leading blank", is
        // text.
        if (i < rtf.size() && rtf[i] == ' ') ++i;
        if (word == "fonttbl") skipDepth = depth;
        if (skipping) continue;
        if (word == "par") {
            paragraphs.push_back(current);
            current.clear();
        } else if (word == "tab") {
            current += '\t';
        } else if (word == "u") {
            const auto unit = static_cast<char16_t>(static_cast<std::int16_t>(std::stoi(number)));
            if (unit >= 0xD800 && unit < 0xDC00) {
                highSurrogate = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                // U+1F600 comes as 0xD83D then 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                appendUtf8(current, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            } else {
                appendUtf8(current, unit);
            }
            skipChars = 1;
        }
    }
    // Text after the last \par is never returned, so an empty line list gives no paragraphs.
    return paragraphs;
}

TEST(RtfDocument, LinesComeBackAsParagraphs) {
    const std::vector<std::string_view> lines = {
        "Rem BMP Size Data X,Y & No of color & Added No.",
        "Data 8,2,4,0",
        "",
        "back\\slash {braces} and\ttab",
        "使用色数：ﾃｽﾄ",
        "emoji 😀 end",
        " leading blank and u after: \\u",
    };
    const std::string rtf = rtfDocument(lines);
    const auto paragraphs = readParagraphs(rtf);
    // Checked first so paragraphs[i] is in range; the empty line still needs its own \par.
    ASSERT_EQ(paragraphs.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(paragraphs[i], lines[i]) << i;
}

TEST(RtfDocument, HeaderNamesTheWindowFontInShiftJis) {
    const std::string rtf = rtfDocument({"Data 1"});
    // rfind from position 0 only matches a prefix, so this checks the document starts with it.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg932", 0), 0u);
    // The font name is written as \'xx code-page bytes, the form readParagraphs steps over.
    EXPECT_NE(rtf.find("\\fcharset128 \\'82\\'6c\\'82\\'72 "
                       "\\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\fs18"), std::string::npos);
    EXPECT_NE(rtf.find("\\uc1"), std::string::npos);
    // The document is plain ASCII whatever the lines hold.
    for (char c : rtfDocument({"絵"})) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_NE(rtfDocument({"絵"}).find("\\u32117?"), std::string::npos);
    EXPECT_NE(rtfDocument({"ﾃ"}).find("\\u-125?"), std::string::npos);  // U+FF83 as signed 16 bits
}

TEST(RtfDocument, NoLinesGivesAnEmptyDocument) {
    EXPECT_TRUE(readParagraphs(rtfDocument({})).empty());
}

}  // namespace
}  // namespace quintarel
