#include "platform_error.h"

#include <gtest/gtest.h>

#include "expect_throw_message.h"
#include "messages.h"

namespace quintarel {
namespace {

TEST(ClosingPeriod, AddedOnlyAfterCharactersThatSortAfterThePeriod) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"ﾌｧｲﾙ a.bmp は開けません", "ﾌｧｲﾙ a.bmp は開けません."},
        {"'x' は整数ではありません", "'x' は整数ではありません."},
        {"Error 42", "Error 42."},
        {"Done.", "Done."},
        {"Why?", "Why?."},  // "?" sorts after "."
        {"Stop!", "Stop!"},
        {"trailing ", "trailing "},
        {"a-", "a-"},
        {"a/", "a/."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(withClosingPeriod(c.message), c.shown) << c.message;
}

TEST(MessageFormat, ReplacesThePlaceholderOnce) {
    EXPECT_EQ(messages::format(messages::UnknownExtension, "gif"),
              "拡張子 .gif の画像形式は処理できません");
    EXPECT_EQ(messages::format(messages::NotAnInteger, "%s"), "'%s' は整数ではありません");
    EXPECT_EQ(messages::format(messages::StreamReadError, "x"), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
}

TEST(PlatformErrorType, CarriesTheExactMessage) {
    EXPECT_THROW_MSG(throw PlatformError(messages::LineInsertError), PlatformError,
                     "RichEdit での行の挿入ｴﾗｰ");
}

TEST(PlatformErrorType, GivesItsMessageInEitherLanguage) {
    const PlatformError error(messages::CannotOpen, "a.bmp");
    EXPECT_STREQ(error.what(), "ﾌｧｲﾙ a.bmp は開けません");
    EXPECT_EQ(error.message(messages::Language::Japanese), "ﾌｧｲﾙ a.bmp は開けません");
    EXPECT_EQ(error.message(messages::Language::English), "cannot open file a.bmp");
    // A message known in one language only is given as it is.
    EXPECT_EQ(PlatformError("disk on fire").message(messages::Language::English), "disk on fire");
}

}  // namespace
}  // namespace quintarel
