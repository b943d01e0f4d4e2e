#include "commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "bmp_builder.h"
#include "bmp_writer.h"
#include "fixtures.h"
#include "picture_loader.h"
#include "rtf_writer.h"
#include "text_box_lines.h"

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

const WorkingPicture EightByOne =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});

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
    EXPECT_NE(rtf.find("Data 8,1\\par\nData FFFFFFFF801F801FFC00FC0080008000\\par\n"),
              std::string::npos);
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
        {{"direct", wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", "-o", dir.file("keep.txt"), wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", dir.file("x.gif")},
         "quintarel: " + dir.file("x.gif") + ": 拡張子 .gif の画像形式は処理できません\n"},
        {{"direct", dir.file("missing.bmp")},
         "quintarel: " + dir.file("missing.bmp") + ": ﾌｧｲﾙ " + dir.file("missing.bmp") +
             " は開けません\n"},
        {{"direct", "-o", dir.file("no/such/folder.txt"), picture("ok.bmp", EightByOne)},
         "quintarel: " + dir.file("ok.bmp") + ": ﾌｧｲﾙ " + dir.file("no/such/folder.txt") +
             " を作成できません\n"},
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

// Listings bigger than the output buffer: the same bytes on standard output,
// in a text file, and as the whole RTF document at once.
TEST_F(CommandsTest, BigListingsAreWrittenWhole) {
    const auto path = picture("noise.bmp", noiseBitmap(512, 512));
    const auto shown = runWords({"direct", path});
    ASSERT_EQ(shown.status, 0);
    ASSERT_GT(shown.out.size(), std::size_t{1} << 20);
    EXPECT_EQ(shown.out.rfind("Data 512,512\nData ", 0), 0u);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.txt"), path}).status, 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), shown.out);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.rtf"), path}).status, 0);
    EXPECT_EQ(readFile(dir.file("out.rtf")),
              rtfDocument(splitLines(shown.out.substr(0, shown.out.size() - 1))));
    const auto indexed = runWords({"indexed", "--reduce", "64", "-o", dir.file("i.rtf"), path});
    EXPECT_EQ(indexed.status, 0);
    const std::string indexedText = runWords({"indexed", "--reduce", "64", path}).out;
    EXPECT_EQ(readFile(dir.file("i.rtf")),
              rtfDocument(splitLines(indexedText.substr(0, indexedText.size() - 1))));
}

// The pixel that stops a listing against a fixed table is found before any
// line goes out, even when the listing before it would fill the buffer.
TEST_F(CommandsTest, AListingThatStopsLateLeavesNothing) {
    const auto palette = picture("palette.bmp", bitmapFromRows({{Red, Blue}, {Blue, Red}}));
    std::vector<std::uint32_t> pixels(1024 * 600, static_cast<std::uint32_t>(Red));
    pixels[1024 * 599 + 1000] = static_cast<std::uint32_t>(rgb(0x808080));
    const auto path = picture("late.bmp", WorkingPicture::bitmap(1024, 600, std::move(pixels)));
    writeFile(dir.file("keep.txt"), "keep me");
    const std::string err = "quintarel: " + path +
                            ": 固定したパレットに無い色を使用しています (x 1000, y 599, #808080)\n";
    for (const auto* output : {"", "keep.txt", "new.rtf"}) {
        std::vector<std::string> words = {"indexed", "--palette", palette, path};
        if (*output) words.insert(words.end(), {"-o", dir.file(output)});
        const auto outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1) << output;
        EXPECT_TRUE(outcome.out.empty()) << output << ": " << outcome.out.size() << " bytes";
        EXPECT_EQ(outcome.err, err) << output;
    }
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.rtf")));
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
        const std::string command = "LC_ALL=ja_JP.UTF-8 " + std::string(QUINTAREL_CLI_PATH) + " " +
                                    arguments + " >" + dir.file("stdout") + " 2>" +
                                    dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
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
    EXPECT_EQ(failed.err,
              "quintarel: " + dir.file("a.png") + ": 拡張子 .png の画像形式は処理できません\n");
}

// The locale chooses the language of messages, usage errors and help.
TEST_F(CommandsTest, TheProgramSpeaksTheLocalesLanguage) {
    const auto missing = dir.file("missing.bmp");
    const auto shell = [&](const std::string& environment, const std::string& arguments) {
        const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " " +
                                    std::string(QUINTAREL_CLI_PATH) + " " + arguments + " >" +
                                    dir.file("stdout") + " 2>" + dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const auto japanese = shell("LANG=ja_JP.UTF-8", "direct '" + missing + "'");
    EXPECT_EQ(japanese.status, 1);
    EXPECT_EQ(japanese.err, "quintarel: " + missing + ": ﾌｧｲﾙ " + missing + " は開けません\n");
    const auto english = shell("LANG=en_GB.UTF-8", "direct '" + missing + "'");
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err, "quintarel: " + missing + ": cannot open file " + missing + "\n");
    // LC_ALL comes before LANG; an empty value counts as unset.
    EXPECT_EQ(shell("LC_ALL=C LANG=ja_JP.UTF-8", "frobnicate").err,
              "quintarel: unknown command 'frobnicate' (see quintarel --help)\n");
    EXPECT_EQ(shell("LC_ALL= LC_MESSAGES=ja_JP LANG=C", "frobnicate").err,
              "quintarel: 'frobnicate' というコマンドはありません (quintarel --help を参照)\n");
    EXPECT_EQ(shell("", "--help").out.rfind("quintarel: turns a picture", 0), 0u);
    EXPECT_EQ(shell("LANG=ja", "--help").out.rfind("quintarel: 画像を", 0), 0u);
}

// The indexed command, info and export with reductions.
using IndexedCommandTest = CommandsTest;

const WorkingPicture EightByTwo =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black},
                    {White, White, Red, Red, Blue, Blue, Black, Black}});

TEST_F(IndexedCommandTest, WorkedExampleInBothNumberModes) {
    const auto path = picture("sprite.bmp", EightByTwo);
    const std::string head =
        "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n";
    const auto hex = runWords({"indexed", path});
    EXPECT_EQ(hex.status, 0);
    EXPECT_EQ(
        hex.out,
        head + "Data FFFF801FFC008000\nRem BMP Data\nData 00000101020203030000010102020303\n");
    EXPECT_EQ(
        runWords({"indexed", "--decimal", path}).out,
        head +
            "Data 65535,32799,64512,32768,\nRem BMP Data\nData 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3\n");
    // The addend is carried into the size line exactly as typed.
    const auto added = runWords({"indexed", "--addend", " $0A", path});
    EXPECT_NE(added.out.find("Data 8,2,4, $0A\n"), std::string::npos);
    EXPECT_NE(added.out.find("Data 0A0A0B0B0C0C0D0D0A0A0B0B0C0C0D0D\n"), std::string::npos);
}

TEST_F(IndexedCommandTest, OneFailingPictureInABatchAgainstAFixedPalette) {
    const auto palette = picture(
        "palette.bmp", bitmapFromRows({{Black, Black, Red, White}, {Black, Red, Blue, Green}}));
    const auto first = picture("first.bmp", filledBitmap(8, 1, Blue));
    const auto stranger = rgb(0x808080);  // not among the palette's colours
    const auto bad =
        picture("bad.bmp", bitmapFromRows({{Red, Red, Red, stranger, Red, Red, Red, Red}}));
    const auto last =
        picture("last.bmp", bitmapFromRows({{Red, Green, Blue, White, Red, Green, Blue, White}}));
    const auto outDir = dir.file("listings");
    const auto outcome =
        runWords({"indexed", "--palette", palette, "--out-dir", outDir, first, bad, last});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quintarel: " + bad +
                               ": 固定したパレットに無い色を使用しています (x 3, y 0, #808080)\n");
    EXPECT_FALSE(std::filesystem::exists(outDir + "/bad.txt"));
    // The palette's census: slot 1 is its pixel (1, 1), red; then black, white, blue, green.
    // first.bmp is one row high, so its own census counts slot 1 (-1) and blue: 2 colours,
    // and its colour table is the first two fixed colours.
    EXPECT_EQ(readFile(outDir + "/first.txt"),
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,1,2,0\nRem Pallet Data\n"
              "Data 801F8000\nRem BMP Data\nData 0303030303030303\n");
    EXPECT_NE(readFile(outDir + "/last.txt").find("Data 0004030200040302\n"), std::string::npos);

    const auto rtf =
        runWords({"indexed", "--palette", palette, "--out-dir", outDir, "--rtf", last});
    EXPECT_EQ(rtf.status, 0);
    EXPECT_NE(readFile(outDir + "/last.rtf").find("Data 0004030200040302\\par"), std::string::npos);
}

TEST_F(IndexedCommandTest, FailuresOfThePaletteEndTheRun) {
    const auto many = picture("many.bmp", noiseBitmap(64, 64));
    const auto one = picture("one.bmp", filledBitmap(8, 1, Red));
    const auto outcome = runWords({"indexed", "--reduce", "none", "--palette", many, one});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("quintarel: " + many +
                                    ": 256色以上使用しています。コンバートできません (257色目: x ",
                                0),
              0u);
    EXPECT_EQ(outcome.err.find(one), std::string::npos);
}

TEST_F(IndexedCommandTest, TheChecksOfTheListing) {
    const auto wide = picture("wide.bmp", filledBitmap(12, 1, Red));
    const auto path = picture("sprite.bmp", EightByTwo);
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const Case cases[] = {
        {{"indexed", wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"indexed", "--addend", "253", path},
         "quintarel: " + path + ": 色番号が２５６を超えてしまいます\n"},
        {{"indexed", "--addend", "7 ", path},
         "quintarel: " + path + ": '7 ' は整数ではありません\n"},
        {{"indexed", "--addend", "99999999999", path},
         "quintarel: " + path + ": '99999999999' は整数ではありません\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(runWords({"indexed", "--addend", "252", path}).status, 0);
    EXPECT_EQ(runWords({"indexed", "--no-sprite", wide}).status, 0);
}

TEST_F(IndexedCommandTest, InfoShowsTheCensusAfterEachReduction) {
    const auto path = picture(
        "grey.bmp", bitmapFromRows({{rgb(0x000000), rgb(0x0F0F0F), rgb(0x101010), rgb(0xFFFFFF)},
                                    {rgb(0x070707), rgb(0x080808), rgb(0x404040), rgb(0xFEFEFE)}}));
    const auto outcome = runWords({"info", path});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, path +
                               ": bitmap 4 x 2\n"
                               "  colours after --reduce:\n"
                               "    none      8\n"
                               "    32768     5\n"
                               "    4096      4\n"
                               "    512       3\n"
                               "    64        3\n");
}

// A picture whose pixel buffer (1 GiB) cannot be had under a 600 MB address
// space limit: that picture fails with the message, the next one is done.
TEST_F(IndexedCommandTest, RunningOutOfMemoryFailsThatPictureOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    BmpFields f;
    f.width = 16384;
    f.height = 16384;
    f.bitCount = 1;
    f.palette = {0x000000, 0xFFFFFF};
    const auto huge = dir.file("huge.bmp");
    const auto head = buildBmp(f);
    writeFile(huge, head);
    std::filesystem::resize_file(huge, head.size() + std::uintmax_t{2048} * 16384);  // sparse
    const auto small = picture("small.bmp", filledBitmap(2, 1, Red));
    const auto run = [&](const std::string& locale) {
        const std::string command = "ulimit -v 600000; LC_ALL=" + locale + " " +
                                    std::string(QUINTAREL_CLI_PATH) + " info '" + huge + "' '" +
                                    small + "' >" + dir.file("stdout") + " 2>" + dir.file("stderr");
        const int raw = std::system(("sh -c \"" + command + "\"").c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const auto japanese = run("ja_JP.UTF-8");
    EXPECT_EQ(japanese.status, 1);
    EXPECT_EQ(japanese.err, "quintarel: " + huge + ": メモリが足りません\n");
    EXPECT_EQ(japanese.out, small +
                                ": bitmap 2 x 1\n"
                                "  colours after --reduce:\n"
                                "    none      2\n"
                                "    32768     2\n"
                                "    4096      2\n"
                                "    512       2\n"
                                "    64        2\n");
    EXPECT_EQ(run("C").err, "quintarel: " + huge + ": out of memory\n");
#endif
}

TEST_F(IndexedCommandTest, ExportWritesTheReducedPicture) {
    const auto path = picture("red.bmp", filledBitmap(2, 1, Red));
    EXPECT_EQ(runWords({"export", "--reduce", "4096", path, "-o", dir.file("out.bmp")}).status, 0);
    WorkingPicture reduced;
    loadPicture(reduced, dir.file("out.bmp"));
    EXPECT_EQ(reduced.readPixel(0, 0), rgb(0xFF0F0F));
}

}  // namespace
}  // namespace quintarel::cli
