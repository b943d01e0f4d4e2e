/*
 * Tests writeFileReplacing: a file is written or replaced whole, links are followed, an existing
 * file's mode is kept, and a failed write leaves the old content with no stray file in the folder.
 * Errors are checked by their exact Japanese text, as messageOf returns it.
 */
#include "file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "expect_throw_message.h"
#include "file_size_limit.h"
#include "fixtures.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Counts a folder's entries, so a test can see that nothing besides its own file was left behind.
std::size_t entries(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

std::string messageOf(const std::string& path, std::string_view bytes) {
    // Gives "no error" when nothing is thrown, so a failing EXPECT_EQ shows that plainly instead
    // of an empty message.
    return thrownMessage([&] { writeFileReplacing(path, bytes); }).value_or("no error");
}

TEST(WriteFileReplacing, WritesAndReplaces) {
    TempDir dir;
    const auto path = dir.file("out.rtf");
    writeFileReplacing(path, "first");
    EXPECT_EQ(readFile(path), "first");
    writeFileReplacing(path, "second, longer");
    EXPECT_EQ(readFile(path), "second, longer");
    // An empty write must give an empty file, not leave the previous content.
    writeFileReplacing(path, "");
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(entries(dir.path()), 1u);  // no temporary file left over
}

TEST(WriteFileReplacing, KeepsTheModeOfAnExistingFileAndWritesThroughLinks) {
    TempDir dir;
    const auto path = dir.file("listing.txt");
    writeFile(path, "old");
    // A mode set by hand, so a replacement created with a fresh mode would show in the last check.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    std::filesystem::create_symlink(path, dir.file("link.txt"));
    writeFileReplacing(dir.file("link.txt"), "new");
    // The link itself must stay a link, with the new bytes written to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST(WriteFileReplacing, CannotCreateNamesTheFile) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    const auto missingFolder = dir.file("no-such-folder/out.rtf");
    // The message names the path as given; a missing folder, a path through a plain file and a
    // path that is a folder all give the same text, with no reason added.
    EXPECT_EQ(messageOf(missingFolder, "x"), "ﾌｧｲﾙ " + missingFolder + " を作成できません");
    const auto underAFile = dir.file("plain/out.rtf");
    EXPECT_EQ(messageOf(underAFile, "x"), "ﾌｧｲﾙ " + underAFile + " を作成できません");
    std::filesystem::create_directory(dir.file("folder.rtf"));
    EXPECT_EQ(messageOf(dir.file("folder.rtf"), "x"),
              "ﾌｧｲﾙ " + dir.file("folder.rtf") + " を作成できません");
    // The plain file the failed path ran through must be left as it was.
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

TEST(WriteFileReplacing, AFailedWriteLeavesTheExistingFileUntouched) {
    TempDir dir;
    const auto path = dir.file("keep.rtf");
    writeFile(path, "the listing saved yesterday");
    // A file-size limit makes the write fail part-way, as a full disk would.
    {
        // The limit exists only inside this block, so the reads below run without it; ASSERT_TRUE
        // stops the test where no limit could be set.
        const FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(messageOf(path, std::string(5000, 'x')), "ｽﾄﾘｰﾑへの書き込みに失敗しました");
    }
    EXPECT_EQ(readFile(path), "the listing saved yesterday");
    // One entry only: the old file, with no partial temporary beside it.
    EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace quintarel
