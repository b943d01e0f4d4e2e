// A command refuses an output that is one of its inputs, by any name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures.h"
#include "output_targets.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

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

}  // namespace
}  // namespace quintarel::cli
