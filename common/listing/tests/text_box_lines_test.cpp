/*
 * Checks TextBoxLines, a line store with a character limit where each line costs its length plus
 * one for its break, and splitLines. A line that would pass the limit raises the text box's
 * PlatformError, and the earlier lines stay in place.
 */
#include "text_box_lines.h"

#include <gtest/gtest.h>

#include "expect_throw_message.h"
#include "platform_error.h"

namespace quintarel {
namespace {

TEST(TextBoxLinesTest, ClearReplaceAndAdd) {
    TextBoxLines box;
    box.addLine("RichEdit1");
    box.replaceAll("Data 8,1");
    box.addLine("Data FFFF");
    box.addLine("");
    EXPECT_EQ(box.lineCount(), 3u);
    // text ends every line with a break, while boxText leaves the last one off. splitLines of
    // boxText therefore gives back lines(), the empty last line included.
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFF\n\n");
    EXPECT_EQ(box.boxText(), "Data 8,1\nData FFFF\n");
    EXPECT_EQ(box.lines(), (std::vector<std::string_view>{"Data 8,1", "Data FFFF", ""}));
    box.clear();
    EXPECT_EQ(box.lineCount(), 0u);
    EXPECT_TRUE(box.lines().empty());
}

TEST(TextBoxLinesTest, ALineThatDoesNotFitRaisesTheTextBoxError) {
    TextBoxLines box(10);  // each line also takes one character for its break
    box.addLine("12345");
    box.addLine("123");
    EXPECT_THROW_MSG(box.addLine("x"), PlatformError, "RichEdit での行の挿入ｴﾗｰ");
    // What was written before stays.
    EXPECT_EQ(box.text(), "12345\n123\n");
    EXPECT_THROW(box.replaceAll("12345678901"), PlatformError);
}

TEST(TextBoxLinesTest, ExactlyFullFitsAndOneCharacterMoreDoesNot) {
    TextBoxLines full(10);
    full.addLine("12345");
    EXPECT_NO_THROW(full.addLine("123"));  // 6 + 4: the last character
    EXPECT_EQ(full.text().size(), 10u);
    TextBoxLines over(10);
    over.addLine("12345");
    EXPECT_THROW(over.addLine("1234"), PlatformError);  // 6 + 5
    EXPECT_EQ(over.text(), "12345\n");
    // replaceAll counts the same way: 9 characters plus a break fill 10 exactly, while 10 plus a
    // break need 11.
    EXPECT_NO_THROW(TextBoxLines(10).replaceAll("123456789"));
    EXPECT_THROW(TextBoxLines(10).replaceAll("1234567890"), PlatformError);
}

TEST(SplitLinesTest, BoxTextIntoLines) {
    EXPECT_TRUE(splitLines("").empty());
    EXPECT_EQ(splitLines("a"), (std::vector<std::string_view>{"a"}));
    EXPECT_EQ(splitLines("a\n\nb"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(splitLines("a\n"), (std::vector<std::string_view>{"a", ""}));
}

}  // namespace
}  // namespace quintarel
