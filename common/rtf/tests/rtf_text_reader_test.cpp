#include "rtf_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform_error.h"
#include "rtf_writer.h"

namespace quintarel {
namespace {

TEST(RtfTextReader, ReadsBackWhatTheWriterEscapes) {
    const std::vector<std::string_view> lines = {
        "Data 8,1",
        "",
        "tab\there",
        "back\\slash {braces} }{",
        "\x01\x1f\x7f controls",
        "日本語 ｶﾀｶﾅ",
        "emoji \xF0\x9F\x98\x80 after",
        "  leading and trailing  ",
        "?",
    };
    const std::string rtf = rtfDocument(lines);
    ASSERT_TRUE(isRtfDocument(rtf));
    std::string expected;
    for (auto line : lines) (expected += line) += '\n';
    EXPECT_EQ(rtfPlainText(rtf), expected);
    EXPECT_EQ(rtfPlainText(rtfDocument({})), "");
}

TEST(RtfTextReader, SkipsWhatIsNotText) {
    struct Case {
        std::string_view rtf;
        std::string_view text;
    };
    const Case cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Font;}}{\\colortbl;\\red0;}{\\*\\generator x;}a\\par b}", "a\nb"},
        {"{\\rtf1\\uc2 \\u12354\\'82\\'a0b\\u-129??c}", "あbｿc"},
        {"{\\rtf1 {\\b bold} plain\\line next\\\nlast\\par}", "bold plain\nnext\nlast\n"},
        {"{\\rtf1\r\nData\r\n 1\\par}\r\n", "Data 1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtfPlainText(c.rtf), c.text) << c.rtf;
    EXPECT_FALSE(isRtfDocument("Data 1,1"));
}

TEST(RtfTextReader, GroupsThatDoNotBalance) {
    for (const std::string_view rtf :
         {"{\\rtf1 text", "{\\rtf1{\\fonttbl{\\f0 x;}", "{\\rtf1 text\\", "}{\\rtf1}"}) {
        try {
            rtfPlainText(rtf);
            ADD_FAILURE() << rtf;
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(messages::Language::English),
                      "not an RTF document as the programs save it: its groups do not balance");
        }
    }
}

}  // namespace
}  // namespace quintarel
