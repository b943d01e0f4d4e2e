#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "bmp_writer.h"
#include "commands.h"
#include "fixtures.h"
#include "picture_loader.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runWords(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int status = run(parseCommandLine(words), out, err);
    return {status, out.str(), err.str()};
}

class CommandsTest : public ::testing::Test {
protected:
    std::string picture(std::string_view name, const WorkingPicture& bitmap) {
        const auto path = dir.file(name);
        writeFile(path, encodeBmp24(bitmap));
        return path;
    }
    TempDir dir;
};

const WorkingPicture EightByOne = bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});

TEST_F(CommandsTest, DirectListingOnStandardOutput) {
    const auto path = picture("sprite.bmp", EightByOne);
    const auto hex = runWords({"direct", path});
    EXPECT_EQ(hex.status, 0);
    EXPECT_EQ(hex.out, "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    EXPECT_EQ(hex.err, "");
    EXPECT_EQ(runWords({"direct", "--white-transparent", path}).out,
              "Data 8,1\nData 00000000801F801FFC00FC0080008000\n");
    EXPECT_EQ(runWords({"direct", "--decimal", path}).out,
              "Data 8,1\nData 65535,65535,32799,32799,64512,64512,32768,32768\n");
    EXPECT_EQ(runWords({"direct", "--no-sprite", path}).out,
              "Data 8,1\nData 7FFF7FFF001F001F7C007C0000000000\n");
}

TEST_F(CommandsTest, DirectListingToFiles) {
    const auto path = picture("sprite.bmp", EightByOne);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.txt"), path}).status, 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.rtf"), path}).status, 0);
    const std::string rtf = readFile(dir.file("out.rtf"));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Data 8,1\\par\nData FFFFFFFF801F801FFC00FC0080008000\\par\n"), std::string::npos);
}

TEST_F(CommandsTest, FailuresNameThePictureAndLeaveNoFile) {
    const auto wide = picture("wide.bmp", filledBitmap(12, 2, Red));
    writeFile(dir.file("icon.ico"), std::string("\0\0\1\0\1\0", 6));
    writeFile(dir.file("keep.txt"), "keep me");
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const Case cases[] = {
        {{"direct", wide}, "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", "-o", dir.file("keep.txt"), wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", dir.file("x.gif")}, "quintarel: " + dir.file("x.gif") + ": 拡張子 .gif の画像形式は処理できません\n"},
        {{"direct", dir.file("missing.bmp")},
         "quintarel: " + dir.file("missing.bmp") + ": ﾌｧｲﾙ " + dir.file("missing.bmp") + " は開けません\n"},
        {{"direct", "-o", dir.file("no/such/folder.txt"), picture("ok.bmp", EightByOne)},
         "quintarel: " + dir.file("ok.bmp") + ": ﾌｧｲﾙ " + dir.file("no/such/folder.txt") + " を作成できません\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
    EXPECT_EQ(runWords({"direct", "--no-sprite", wide}).status, 0);
}

TEST_F(CommandsTest, ExportRoundTripsThePixels) {
    const auto original = noiseBitmap(13, 7);
    const auto path = picture("noise.bmp", original);
    const auto out = dir.file("copy.bmp");
    EXPECT_EQ(runWords({"export", path, "-o", out}).status, 0);
    WorkingPicture copy;
    loadPicture(copy, out);
    ASSERT_EQ(copy.width(), 13);
    ASSERT_EQ(copy.height(), 7);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 13; ++column)
            EXPECT_EQ(copy.readPixel(column, row), original.readPixel(column, row));
}

// The real program: exit statuses and the streams they use.
TEST_F(CommandsTest, TheProgramItself) {
    const auto path = picture("sprite.bmp", EightByOne);
    const auto shell = [&](const std::string& arguments) {
        const std::string command = std::string(QUINTAREL_CLI_PATH) + " " + arguments + " >" +
                                    dir.file("stdout") + " 2>" + dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")), readFile(dir.file("stderr"))};
    };
    const auto ok = shell("direct '" + path + "'");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    const auto usage = shell("direct");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("quintarel --help"), std::string::npos);
    const auto failed = shell("direct '" + dir.file("a.png") + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "quintarel: " + dir.file("a.png") + ": 拡張子 .png の画像形式は処理できません\n");
}

}  // namespace
}  // namespace quintarel::cli
