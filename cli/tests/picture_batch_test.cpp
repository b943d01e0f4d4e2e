#include "picture_batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "bmp_writer.h"
#include "command_test.h"
#include "fixtures.h"
#include "platform_error.h"
#include "png_writer.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// An error no command foresees fails its own picture, in order, and the
// other pictures are still listed: on standard output, into one file per
// picture, and spread over threads.
TEST(PictureBatch, AnUnexpectedErrorFailsItsPictureOnly) {
    TempDir dir;
    const std::vector<std::string> pictures = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    const BatchOutputs toFolder{.output = {}, .outDir = dir.file("out"), .rtf = false};
    for (const auto& outputs : {BatchOutputs{}, toFolder}) {
        for (const auto language : {messages::Language::English, messages::Language::Japanese}) {
            std::mutex mutex;
            std::vector<std::string> listed;
            const ListOnePicture listOne = [&](const std::string& picture,
                                               const std::optional<std::string>&,
                                               std::ostream&) -> std::optional<std::string> {
                if (picture == "b.bmp") throw std::logic_error("vector::at");
                if (picture == "c.bmp") throw 7;
                const std::lock_guard lock(mutex);
                listed.push_back(picture);
                return std::nullopt;
            };
            std::ostringstream out, err;
            EXPECT_EQ(runPictureBatch(pictures, outputs, language, listOne, out, err), 1);
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, (std::vector<std::string>{"a.bmp", "d.bmp"}));
            EXPECT_EQ(err.str(), language == messages::Language::English
                                     ? "quintarel: b.bmp: unexpected error (vector::at)\n"
                                       "quintarel: c.bmp: unexpected error (?)\n"
                                     : "quintarel: b.bmp: 予期しないエラーです (vector::at)\n"
                                       "quintarel: c.bmp: 予期しないエラーです (?)\n");
        }
    }
}

// When no thread can be started (each would take a 1 GB stack under a
// 500 MB address space), a batch into a folder is run in order and writes
// every file, instead of ending the program.
TEST(PictureBatch, WithoutThreadsTheBatchRunsInOrder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    TempDir dir;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        writeFile(dir.file(name), encodeBmp24(filledBitmap(8, 1, Red)));
    const std::string command = "cd '" + dir.path().string() +
                                "' && ulimit -s 1000000 && ulimit -v 500000 && LC_ALL=C exec " +
                                QUINTAREL_CLI_PATH + " direct --out-dir out a.bmp b.bmp c.bmp";
    const int raw = std::system(("sh -c \"" + command + "\" 2>" + dir.file("stderr")).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(dir.file("stderr")), "");
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("out/") + name + ".txt"))) << name;
#endif
}

// The command that runs a batch.
// A batch over a folder writes what one run per picture writes, and says
// what they say, in the order given.
TEST_F(CommandsTest, BatchesEqualOneRunPerPicture) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "sprite" + std::to_string(i);
        if (i % 7 == 3) {
            pictures.push_back(picture(name + ".bmp", filledBitmap(12, 2, Red)));  // too narrow
        } else if (i % 11 == 5) {
            pictures.push_back(dir.file(name + ".bmp"));  // missing
        } else if (i % 2 == 0) {
            const auto path = dir.file(name + ".png");
            writeFile(path, encodePng(noiseBitmap(16, 8 + i % 5, 6)));
            pictures.push_back(path);
        } else {
            pictures.push_back(picture(name + ".bmp", noiseBitmap(8, 4, 5)));
        }
    }
    const auto palette = picture("palette.bmp", noiseBitmap(8, 8, 6));
    const std::vector<std::vector<std::string>> commands = {{"direct"},
                                                            {"direct", "--rtf"},
                                                            {"indexed", "--reduce", "4096"},
                                                            {"indexed", "--palette", palette}};
    for (const auto& command : commands) {
        const auto together = dir.file("together"), alone = dir.file("alone");
        auto words = command;
        words.insert(words.end(), {"--out-dir", together});
        words.insert(words.end(), pictures.begin(), pictures.end());
        const auto batch = runWords(words);
        std::string errors;
        for (const auto& p : pictures) {
            auto one = command;
            one.insert(one.end(), {"--out-dir", alone, p});
            errors += runWords(one).err;
        }
        EXPECT_EQ(batch.status, 1);
        EXPECT_EQ(batch.err, errors) << command[0];
        const std::string extension = command.back() == "--rtf" ? ".rtf" : ".txt";
        for (int i = 0; i < 40; ++i) {
            const std::string name = "/sprite" + std::to_string(i) + extension;
            EXPECT_EQ(std::filesystem::exists(together + name),
                      std::filesystem::exists(alone + name));
            if (std::filesystem::exists(alone + name)) {
                EXPECT_EQ(readFile(together + name), readFile(alone + name)) << name;
            }
        }
        std::filesystem::remove_all(together);
        std::filesystem::remove_all(alone);
    }
}

// Into a folder whose outputs are there, a batch (whose replaced files are
// synced a group at a time) writes and says what a batch into a fresh folder
// does, in order; a picture that fails leaves its old output as it was, and
// a replaced output keeps its mode.
TEST_F(CommandsTest, ABatchOverItsOldOutputsEqualsAFreshOne) {
    constexpr int Count = 150;  // more than one group of replaced files
    const auto name = [](int i) {
        std::string text = "s";
        text += std::to_string(i);
        return text;
    };
    std::vector<std::string> pictures;
    pictures.reserve(Count);
    for (int i = 0; i < Count; ++i)
        pictures.push_back(picture(name(i) + ".bmp", noiseBitmap(8, 2)));
    const auto out = dir.file("out"), fresh = dir.file("fresh");
    const auto run = [&](const std::string& folder) {
        std::vector<std::string> words = {"direct", "--out-dir", folder};
        words.insert(words.end(), pictures.begin(), pictures.end());
        return runWords(words);
    };
    ASSERT_EQ(run(out).status, 0);
    const std::string before = readFile(out + "/s10.txt");
    ::chmod((out + "/s20.txt").c_str(), 0600);
    for (int i = 0; i < Count; ++i) {
        if (i % 10 == 0) {
            picture(name(i) + ".bmp", filledBitmap(12, 1, Red));  // too narrow now
        } else if (i % 37 == 1) {
            std::filesystem::remove(pictures[static_cast<std::size_t>(i)]);
        } else {
            picture(name(i) + ".bmp", noiseBitmap(8, 3));
        }
    }
    const auto again = run(out);
    const auto reference = run(fresh);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, reference.err);
    EXPECT_FALSE(again.err.empty());
    for (int i = 0; i < Count; ++i) {
        std::string file = "/";
        file += name(i);
        file += ".txt";
        if (std::filesystem::exists(fresh + file)) {
            EXPECT_EQ(readFile(out + file), readFile(fresh + file)) << file;
        }
    }
    EXPECT_EQ(readFile(out + "/s10.txt"), before);
    EXPECT_EQ(std::filesystem::status(out + "/s20.txt").permissions(),
              std::filesystem::perms(0600));
    EXPECT_EQ(entriesIn(out), static_cast<std::size_t>(Count));  // no temporary left
}

// Run again, a batch leaves each output that already holds its listing in
// place (the same file, with a new modification time) and replaces only
// those whose pictures changed.
TEST_F(CommandsTest, ABatchRunAgainRewritesOnlyTheListingsThatChanged) {
    const auto same = picture("same.bmp", noiseBitmap(8, 2));
    const auto changed = picture("changed.bmp", noiseBitmap(8, 2));
    const auto out = dir.file("out");
    const auto inode = [](const std::string& name) {
        struct stat s {};
        ::stat(name.c_str(), &s);
        return s.st_ino;
    };
    ASSERT_EQ(runWords({"direct", "--out-dir", out, same, changed}).status, 0);
    const struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ::utimensat(AT_FDCWD, (out + "/same.txt").c_str(), old, 0);
    const auto sameBefore = inode(out + "/same.txt");
    const auto changedBefore = inode(out + "/changed.txt");
    picture("changed.bmp", noiseBitmap(8, 3));
    ASSERT_EQ(runWords({"direct", "--out-dir", out, same, changed}).status, 0);
    EXPECT_EQ(inode(out + "/same.txt"), sameBefore);
    EXPECT_GT(std::filesystem::last_write_time(out + "/same.txt"),
              std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_NE(inode(out + "/changed.txt"), changedBefore);
    EXPECT_EQ(readFile(out + "/changed.txt"), runWords({"direct", changed}).out);
    EXPECT_EQ(entriesIn(out), 2u);
}

TEST_F(CommandsTest, ABatchRefusesASecondPictureOfTheSameName) {
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    const auto first = picture("a/x.bmp", EightByOne);
    const auto second = picture("b/x.bmp", EightByOne);
    const auto narrow = picture("x.bmp", filledBitmap(12, 1, Red));
    const auto out = dir.file("out");
    const auto outcome = runWords({"direct", "--out-dir", out, narrow, first, second, "-o"});
    EXPECT_EQ(outcome.status, 2);  // "-o" lacks its value
    const auto batch = runWords({"direct", "--out-dir", out, narrow, first, second});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "quintarel: " + narrow +
                             ": スプライトデータは幅が８の倍数でなければなりません\n"
                             "quintarel: " +
                             second + ": " + out + "/x.txt を上書きしてしまいます (" + first +
                             " のために書き出し済み)\n");
    EXPECT_EQ(readFile(out + "/x.txt"), "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
}

}  // namespace
}  // namespace quintarel::cli
