/*
 * Checks the error texts end to end: the closing period the error box adds, how the table's "%s"
 * is filled, what PlatformError carries in each language, and the reasons systemReason and
 * withSystemReason attach to an errno value. Expected texts are written out in full, so a change
 * to a table entry or to how the pieces are joined shows up here.
 */
#include "platform_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "expect_throw_message.h"
#include "messages.h"

namespace quintarel {
namespace {

// The period depends on the last byte compared with "." (0x2E): "?" (0x3F) and "/" (0x2F) get one,
// while " ", "!" (0x21) and "-" (0x2D) sort before it and "." itself is equal, so those are left
// alone.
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
    // The message is streamed after a failure so a failing case names itself; the empty string
    // stays empty rather than becoming ".".
    for (const auto& c : cases) EXPECT_EQ(withClosingPeriod(c.message), c.shown) << c.message;
}

TEST(MessageFormat, ReplacesThePlaceholderOnce) {
    EXPECT_EQ(messages::format(messages::UnknownExtension, "gif"),
              "拡張子 .gif の画像形式は処理できません");
    // Filling "%s" with "%s" yields it once, so the argument is not searched again for
    // placeholders.
    EXPECT_EQ(messages::format(messages::NotAnInteger, "%s"), "'%s' は整数ではありません");
    // A text without a placeholder ignores the argument.
    EXPECT_EQ(messages::format(messages::StreamReadError, "x"), "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
}

TEST(PlatformErrorType, CarriesTheExactMessage) {
    EXPECT_THROW_MSG(throw PlatformError(messages::LineInsertError), PlatformError,
                     "RichEdit での行の挿入ｴﾗｰ");
}

TEST(PlatformErrorType, GivesItsMessageInEitherLanguage) {
    // The one-argument table constructor fills "%s" in both languages, and what() gives the
    // Japanese text.
    const PlatformError error(messages::CannotOpen, "a.bmp");
    EXPECT_STREQ(error.what(), "ﾌｧｲﾙ a.bmp は開けません");
    EXPECT_EQ(error.message(messages::Language::Japanese), "ﾌｧｲﾙ a.bmp は開けません");
    EXPECT_EQ(error.message(messages::Language::English), "cannot open file a.bmp");
    // A message known in one language only is given as it is.
    EXPECT_EQ(PlatformError("disk on fire").message(messages::Language::English), "disk on fire");
}

// The reasons quintarel gives for a file it cannot make or write; the
// windows' text stays the table's own.
TEST(SystemReason, EveryUsualErrorHasItsOwnTextInBothLanguages) {
    struct Case {
        int error;
        const char* ja;
        const char* en;
    };
    const Case cases[] = {
        {ENOENT, "フォルダーがありません", "no such folder"},
        {ENOTDIR, "パスの途中にフォルダーでないものがあります",
         "a part of the path is not a folder"},
        {EACCES, "権限がありません", "permission denied"},
        {EPERM, "許可されていない操作です", "operation not permitted"},
        {EROFS, "読み取り専用のファイルシステムです", "read-only file system"},
        {ENOSPC, "ディスクに空きがありません", "no space left on the device"},
#if defined(EDQUOT)
        {EDQUOT, "ディスクの割り当て量を超えています", "disk quota exceeded"},
#endif
        {ELOOP, "シンボリックリンクが多すぎます (リンクの循環)",
         "too many symbolic links (a loop of links)"},
        {EISDIR, "フォルダーです", "is a folder"},
        {ENAMETOOLONG, "名前が長すぎます", "the name is too long"},
        {EEXIST, "同じ名前のものがすでにあります", "the name is already taken"},
        {EXDEV, "別のファイルシステムをまたいでいます", "across file systems"},
        {EIO, "入出力エラーです", "input/output error"},
        {EFBIG, "ファイルが大きすぎます", "the file is too large"},
#if !defined(_WIN32)  // Windows' C library words them otherwise
        // Others: the C library's English words, whatever the language.
        {ETXTBSY, "Text file busy", "Text file busy"},
        {EMLINK, "Too many links", "Too many links"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.en);
        // Codes outside reasonOf's switch, such as ETXTBSY and EMLINK, fall through to the C
        // library's description, which is the same English text in both languages.
        EXPECT_EQ(systemReason(c.error, messages::Language::Japanese), c.ja);
        EXPECT_EQ(systemReason(c.error, messages::Language::English), c.en);
    }
}

TEST(SystemReason, FollowsTheMessageOnlyInQuintarelsTexts) {
    // withSystemReason builds the three-text form: what() and message() stay the plain table text,
    // while the Japanese text gets the reason in parentheses and the English one gets it after a
    // colon.
    const PlatformError error = withSystemReason(messages::CannotCreate, "a.txt", EROFS);
    EXPECT_EQ(error.message(), "ﾌｧｲﾙ a.txt を作成できません");
    EXPECT_STREQ(error.what(), "ﾌｧｲﾙ a.txt を作成できません");
    EXPECT_EQ(error.message(messages::Language::Japanese),
              "ﾌｧｲﾙ a.txt を作成できません (読み取り専用のファイルシステムです)");
    EXPECT_EQ(error.message(messages::Language::English),
              "cannot create file a.txt: read-only file system");
    // StreamWriteError has no placeholder, so an empty argument leaves it unchanged.
    const PlatformError full = withSystemReason(messages::StreamWriteError, {}, ENOSPC);
    EXPECT_EQ(full.message(), "ｽﾄﾘｰﾑへの書き込みに失敗しました");
    EXPECT_EQ(full.message(messages::Language::English),
              "writing to the stream failed: no space left on the device");
    // No error number, no reason.
    const PlatformError unknown = withSystemReason(messages::StreamWriteError, {}, 0);
    // With 0 the two-language constructor is used, so nothing is appended in either language.
    EXPECT_EQ(unknown.message(messages::Language::Japanese), "ｽﾄﾘｰﾑへの書き込みに失敗しました");
    EXPECT_EQ(unknown.message(messages::Language::English), "writing to the stream failed");
}

}  // namespace
}  // namespace quintarel
