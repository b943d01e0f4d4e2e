#include "rtf_text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Every line comes back followed by "\n", since the writer ends each one with \par.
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
    // Cases in order: a group never closed, a skipped group never closed, a trailing backslash,
    // and a close brace before any open brace.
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

// The text of `rtf` through RtfTextStream, the document given `in` bytes at a
// time and the text taken `out` bytes at a time; its error's text if it throws.
std::string streamed(std::string_view rtf, std::size_t in, std::size_t out) {
    std::size_t at = 0;
    RtfTextStream stream([&](char* into, std::size_t length) {
        // Gives at most `in` bytes per call and 0 once the document is used up, which ends the
        // reader's input.
        const std::size_t count = std::min({length, in, rtf.size() - at});
        rtf.copy(into, count, at);
        at += count;
        return count;
    });
    std::string text;
    std::string piece(out, '\0');
    try {
        // read returns 0 only at the end of the text, which ends the loop.
        while (const std::size_t got = stream.read(piece.data(), piece.size()))
            text.append(piece, 0, got);
    } catch (const PlatformError& e) {
        return "error: " + e.message(messages::Language::English);
    }
    return text;
}

TEST(RtfTextReader, InPiecesReadsAsTheWholeDocument) {
    const std::string written = rtfDocument({"Data 8,1", "tab\there", "back\\slash {braces}",
                                             "日本語 ｶﾀｶﾅ", "emoji \xF0\x9F\x98\x80 after"});
    const std::string_view documents[] = {
        written,
        "{\\rtf1{\\fonttbl{\\f0 Font;}}{\\colortbl;\\red0;}{\\*\\generator x;}a\\par b}",
        "{\\rtf1\\uc2 \\u12354\\'82\\'a0b\\u-129??c}",
        "{\\rtf1 {\\b bold} plain\\line next\\\nlast\\par}",
        "{\\rtf1\r\nData\r\n 1\\par}\r\n after the document",
        "{\\rtf1 \\'4 \\'g1 half escapes\\par}",
        "{\\rtf1 text",
        "{\\rtf1{\\fonttbl{\\f0 x;}",
        "{\\rtf1 text\\",
        "}{\\rtf1}",
    };
    for (const std::string_view rtf : documents) {
        std::string whole;
        try {
            whole = rtfPlainText(rtf);
        } catch (const PlatformError& e) {
            whole = "error: " + e.message(messages::Language::English);
        }
        // Pieces of one to three bytes split control words, escapes and braces across calls.
        // rtf.size() gives the whole document in one piece.
        for (const std::size_t in : {std::size_t{1}, std::size_t{2}, std::size_t{3}, rtf.size()})
            for (const std::size_t out : {std::size_t{1}, std::size_t{5}, std::size_t{4096}})
                EXPECT_EQ(streamed(rtf, in, out), whole) << rtf << " in " << in << " out " << out;
    }
}

// A group that is skipped, or a control word, longer than any piece is
// passed over as the whole document's reading passes over it.
TEST(RtfTextReader, InPiecesLongSkippedGroupsAndWords) {
    // The 3,000,000 x's are longer than the reader's 1 << 20-byte piece. The escaped brace and the
    // empty group inside must not end the skipped group early. The 100-letter control word is
    // longer than any word the reader keeps; its parameter 12 and the space after it are taken
    // with it.
    const std::string longGroup = "{\\rtf1{\\*\\generator " + std::string(3'000'000, 'x') +
                                  "\\}{}}a\\par\\" + std::string(100, 'q') + "12 b}";
    EXPECT_EQ(rtfPlainText(longGroup), "a\nb");
    EXPECT_EQ(streamed(longGroup, 4096, 7), "a\nb");
}

}  // namespace
}  // namespace quintarel
