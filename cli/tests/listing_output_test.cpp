// Where a listing is written: a file within a size limit, a FIFO or a device,
// a long name; and when it is made on two threads.
#include "listing_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <optional>
#include <string>

#include "fixtures.h"
#include "output_targets.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

TEST_F(OutputTargetsTest, AFileSizeLimitIsAWriteFailure) {
    writeFile(dir.file("keep.txt"), "the listing saved yesterday");
    // ulimit -f counts 512-byte blocks: the listing (2 KiB) passes it.
    const auto outcome = shell("direct -o keep.txt pic.bmp", "ulimit -f 1;");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: pic.bmp: ｽﾄﾘｰﾑへの書き込みに失敗しました (ファイルが大きすぎます)\n");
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
    EXPECT_EQ(full.err,
              "quintarel: pic.bmp: ｽﾄﾘｰﾑへの書き込みに失敗しました (ディスクに空きがありません)\n");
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
