// Where -o and --out-dir may lead: the program itself, through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "bmp_writer.h"
#include "fixtures.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

class OutputTargetsTest : public ::testing::Test {
  protected:
    OutputTargetsTest() {
        std::filesystem::create_directory(dir.file("run"));
        writeFile(picture, encodeBmp24(noiseBitmap(64, 8)));
    }
    // Runs `before` and then quintarel with `arguments` in one shell in the
    // test's folder, and waits for what `before` started in the background.
    Outcome shell(const std::string& arguments, const std::string& before = "") {
        const std::string command = "cd '" + dir.path().string() + "' || exit 99; " + before +
                                    " LC_ALL=ja_JP.UTF-8 " + QUINTAREL_CLI_PATH + " " + arguments +
                                    " >run/stdout 2>run/stderr; status=$?; wait; exit $status";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw),
                readFile(dir.file("run/stdout")), readFile(dir.file("run/stderr"))};
    }
    std::string listing() { return shell("direct pic.bmp").out; }

    TempDir dir;
    const std::string picture = dir.file("pic.bmp");
};

TEST_F(OutputTargetsTest, AListingIsNeverWrittenOverItsOwnInput) {
    const std::string original = readFile(picture);
    writeFile(dir.file("other.bmp"), original);
    std::filesystem::create_symlink("pic.bmp", dir.file("link.txt"));
    std::filesystem::create_hard_link(picture, dir.file("hard.txt"));
    std::filesystem::create_directory(dir.file("listings"));
    std::filesystem::create_symlink("../pic.bmp", dir.file("listings/pic.txt"));
    struct Case {
        std::string arguments;
        std::string err;
    };
    const Case cases[] = {
        {"direct pic.bmp -o pic.bmp",
         "quintarel: pic.bmp: 出力先 pic.bmp は読み込むファイルと同じです\n"},
        {"direct pic.bmp -o ./run/../pic.bmp",
         "quintarel: pic.bmp: 出力先 ./run/../pic.bmp は読み込むファイルと同じです\n"},
        {"direct -o link.txt pic.bmp",
         "quintarel: pic.bmp: 出力先 link.txt は読み込むファイルと同じです\n"},
        {"indexed -o hard.txt pic.bmp",
         "quintarel: pic.bmp: 出力先 hard.txt は読み込むファイルと同じです\n"},
        {"indexed --palette pic.bmp -o hard.txt other.bmp",
         "quintarel: pic.bmp: 出力先 hard.txt は読み込むファイルと同じです\n"},
        {"indexed --out-dir listings other.bmp pic.bmp",
         "quintarel: pic.bmp: 出力先 listings/pic.txt は読み込むファイルと同じです\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = shell(c.arguments);
        EXPECT_EQ(outcome.status, 1) << c.arguments;
        EXPECT_EQ(outcome.out, "") << c.arguments;
        EXPECT_EQ(outcome.err, c.err) << c.arguments;
        EXPECT_EQ(readFile(picture), original) << c.arguments;
    }
    // Refused before anything is read or written: no listing for other.bmp either.
    EXPECT_FALSE(std::filesystem::exists(dir.file("listings/other.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(entriesIn(dir.path()), 6u);  // pic, other, link, hard, listings, run
    // A copy with equal bytes is another file.
    EXPECT_EQ(shell("direct -o other.bmp pic.bmp").status, 0);
}

TEST_F(OutputTargetsTest, AFileSizeLimitIsAWriteFailure) {
    writeFile(dir.file("keep.txt"), "the listing saved yesterday");
    // ulimit -f counts 512-byte blocks: the listing (2 KiB) passes it.
    const auto outcome = shell("direct -o keep.txt pic.bmp", "ulimit -f 1;");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quintarel: pic.bmp: ｽﾄﾘｰﾑへの書き込みに失敗しました\n");
    EXPECT_EQ(readFile(dir.file("keep.txt")), "the listing saved yesterday");
    EXPECT_EQ(entriesIn(dir.path()), 3u);  // pic, keep, run: no temporary file left
}

TEST_F(OutputTargetsTest, AFifoOrADeviceIsWrittenToAndStays) {
    const std::string expected = listing();
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const auto piped = shell("direct -o fifo pic.bmp", "timeout 10 cat fifo >run/got &");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(readFile(dir.file("run/got")), expected);
    EXPECT_EQ(std::filesystem::status(dir.file("fifo")).type(), std::filesystem::file_type::fifo);

    // The null and full devices, made in the test's folder so that a fault
    // cannot harm the machine's /dev.
    if (::mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(dir.file("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making device nodes needs root";
    EXPECT_EQ(shell("direct -o null pic.bmp").status, 0);
    const auto full = shell("indexed --reduce 64 -o full pic.bmp");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "quintarel: pic.bmp: ｽﾄﾘｰﾑへの書き込みに失敗しました\n");
    for (const auto* device : {"null", "full"})
        EXPECT_EQ(std::filesystem::status(dir.file(device)).type(),
                  std::filesystem::file_type::character)
            << device;
    EXPECT_EQ(entriesIn(dir.path()), 5u);  // pic, fifo, null, full, run
}

TEST_F(OutputTargetsTest, ATargetNameOfUpTo255Bytes) {
    const std::string expected = listing();
    const std::string name = std::string(251, 'n') + ".txt";
    const auto outcome = shell("direct -o " + name + " pic.bmp");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(readFile(dir.file(name)), expected);
    EXPECT_EQ(entriesIn(dir.path()), 3u);
}

}  // namespace
}  // namespace quintarel::cli
