// quintarel indexed: the worked example, fixed palettes from pictures and
// palette files, the checks of a listing, memory that runs out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "command_test.h"
#include "fixtures.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// The pixel that stops a listing against a fixed table is found before any
// line goes out, even when the listing before it would fill the buffer.
TEST_F(CommandsTest, AListingThatStopsLateLeavesNothing) {
    // The fixed table comes from a 2 by 2 picture of red and blue only, so any other colour in the
    // listed picture stops the listing.
    const auto palette = picture("palette.bmp", bitmapFromRows({{Red, Blue}, {Blue, Red}}));
    // A red picture of 1024 by 600 pixels, large enough that the listing before the stray pixel
    // would be long.
    PixelBuffer pixels(1024 * 600, static_cast<std::uint32_t>(Red));
    // The index 1024 * 599 + 1000 is row 599 times the width plus 1000, which is the "x 1000, y
    // 599" the message names. It is the only grey pixel, so the message counts 1 colour and 1
    // pixel, and the default reduction leaves #808080 as it is.
    pixels[1024 * 599 + 1000] = static_cast<std::uint32_t>(rgb(0x808080));
    const auto path = picture("late.bmp", WorkingPicture::bitmap(1024, 600, std::move(pixels)));
    // An existing target whose contents must survive a run that fails.
    writeFile(dir.file("keep.txt"), "keep me");
    // The same message is expected for every target, because the check fails before anything is
    // written.
    const std::string err = "quintarel: " + path +
                            ": 固定したパレットに無い色を使用しています (1 色)\n"
                            "  1 ピクセル、最初は x 1000, y 599: #808080 (減色後 #808080)\n";
    // There are three targets: standard output (the empty name), a file that already exists, and a
    // file that does not.
    for (const auto* output : {"", "keep.txt", "new.rtf"}) {
        std::vector<std::string> words = {"indexed", "--palette", palette, path};
        // Testing only the first character lets the empty name run without "-o".
        if (*output) words.insert(words.end(), {"-o", dir.file(output)});
        const auto outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1) << output;
        // On failure only the size of any leaked output is printed, which keeps the report short
        // if a long listing slipped out.
        EXPECT_TRUE(outcome.out.empty()) << output << ": " << outcome.out.size() << " bytes";
        EXPECT_EQ(outcome.err, err) << output;
    }
    // After all three runs, the old file still has its contents and the new name was never
    // created.
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.rtf")));
}

TEST_F(IndexedCommandTest, WorkedExampleInBothNumberModes) {
    const auto path = picture("sprite.bmp", EightByTwo);
    // The size line holds width 8, height 2, 4 colours and addend 0, and it is the same in both
    // number modes.
    const std::string head =
        "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n";
    const auto hex = runWords({"indexed", path});
    EXPECT_EQ(hex.status, 0);
    // In hexadecimal, each table word is 4 digits and each pixel number is 2 digits, run together
    // with no separator.
    EXPECT_EQ(
        hex.out,
        head + "Data FFFF801FFC008000\nRem BMP Data\nData 00000101020203030000010102020303\n");
    // In decimal, the same table words are 65535, 32799, 64512 and 32768, which are FFFF, 801F,
    // FC00 and 8000. The table line ends with a comma and the pixel line does not.
    EXPECT_EQ(
        runWords({"indexed", "--decimal", path}).out,
        head +
            "Data 65535,32799,64512,32768,\nRem BMP Data\nData 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3\n");
    // The addend is carried into the size line exactly as typed.
    const auto added = runWords({"indexed", "--addend", " $0A", path});
    EXPECT_NE(added.out.find("Data 8,2,4, $0A\n"), std::string::npos);
    // The addend, a leading space and "$" followed by 0A, shifts every pixel number by ten: 00
    // becomes 0A, 01 becomes 0B, 02 becomes 0C and 03 becomes 0D.
    EXPECT_NE(added.out.find("Data 0A0A0B0B0C0C0D0D0A0A0B0B0C0C0D0D\n"), std::string::npos);
}

TEST_F(IndexedCommandTest, OneFailingPictureInABatchAgainstAFixedPalette) {
    // This palette picture has eight pixels but five distinct colours, which fill slots 1 to 5 of
    // the fixed table.
    const auto palette = picture(
        "palette.bmp", bitmapFromRows({{Black, Black, Red, White}, {Black, Red, Blue, Green}}));
    // An all-blue picture: blue is slot 4, and slot n is numbered n - 1, so its listing is eight
    // 03s.
    const auto first = picture("first.bmp", filledBitmap(8, 1, Blue));
    const auto stranger = rgb(0x808080);  // not among the palette's colours
    // The grey at x 3 is the only colour outside the table, so this picture alone fails.
    const auto bad =
        picture("bad.bmp", bitmapFromRows({{Red, Red, Red, stranger, Red, Red, Red, Red}}));
    const auto last =
        picture("last.bmp", bitmapFromRows({{Red, Green, Blue, White, Red, Green, Blue, White}}));
    const auto outDir = dir.file("listings");
    // One run lists three pictures into a folder, with the bad one in the middle.
    const auto outcome =
        runWords({"indexed", "--palette", palette, "--out-dir", outDir, first, bad, last});
    // A single failure makes the whole run's status 1, even though the other two pictures are
    // listed. Nothing goes to standard output because listings go to files.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quintarel: " + bad +
                               ": 固定したパレットに無い色を使用しています (1 色)\n"
                               "  1 ピクセル、最初は x 3, y 0: #808080 (減色後 #808080)\n");
    // The failing picture leaves no file, while the pictures on either side of it still get
    // theirs.
    EXPECT_FALSE(std::filesystem::exists(outDir + "/bad.txt"));
    // The palette's census: slot 1 is its pixel (1, 1), red; then black, white, blue, green.
    // Every listing carries the whole table and its count.
    EXPECT_EQ(readFile(outDir + "/first.txt"),
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,1,5,0\nRem Pallet Data\n"
              "Data 801F8000FFFFFC0083E0\nRem BMP Data\nData 0303030303030303\n");
    // Red, green, blue and white are slots 1, 5, 4 and 3, so they are numbered 00, 04, 03 and 02.
    EXPECT_NE(readFile(outDir + "/last.txt").find("Data 0004030200040302\n"), std::string::npos);

    const auto rtf =
        runWords({"indexed", "--palette", palette, "--out-dir", outDir, "--rtf", last});
    EXPECT_EQ(rtf.status, 0);
    EXPECT_NE(readFile(outDir + "/last.rtf").find("Data 0004030200040302\\par"), std::string::npos);
}

TEST_F(IndexedCommandTest, PaletteFilesNumberPicturesAsTheirPictureDoes) {
    const auto palette = picture(
        "palette.bmp", bitmapFromRows({{Black, Black, Red, White}, {Black, Red, Blue, Green}}));
    const auto sprite =
        picture("sprite.bmp", bitmapFromRows({{Red, Green, Blue, White, Red, Green, Blue, Black},
                                              {Black, Black, Red, Red, Red, Red, Red, Red}}));
    // This is the baseline: the listing numbered straight from the palette picture.
    const auto byPicture = runWords({"indexed", "--palette", palette, sprite});
    ASSERT_EQ(byPicture.status, 0) << byPicture.err;
    // The census: slot 1 is pixel (1, 1), red; after the default reduction red is F80000.
    const auto gimp = runWords({"palette", palette});
    EXPECT_EQ(gimp.status, 0);
    EXPECT_EQ(gimp.out,
              "GIMP Palette\nName: palette\nColumns: 16\n#\n248   0   0\tslot 1\n  0   0   0\tslot "
              "2\n248 248 248\tslot 3\n  0   0 248\tslot 4\n  0 248   0\tslot 5\n");
    // Each file written by the palette command gives a listing identical to the one made from the
    // picture itself.
    for (const std::string name : {"p.gpl", "p.pal", "p.hex"}) {
        const auto file = dir.file(name);
        EXPECT_EQ(runWords({"palette", palette, "-o", file}).status, 0);
        const auto byFile = runWords({"indexed", "--palette", file, sprite});
        EXPECT_EQ(byFile.status, 0) << byFile.err;
        EXPECT_EQ(byFile.out, byPicture.out) << name;
        // A palette file is the palette command's input too.
        const std::string renamed = gimp.out.substr(0, 19) + "p" + gimp.out.substr(26);
        EXPECT_EQ(runWords({"palette", file}).out, renamed) << name;
    }
    // An artist's colours meet the picture's after the same reductions.
    writeFile(dir.file("artist.hex"), "FF0000\n000000\nFFFFFF\n0000FF\n00FF00\n");
    EXPECT_EQ(runWords({"indexed", "--palette", dir.file("artist.hex"), sprite}).out,
              byPicture.out);
    EXPECT_EQ(
        runWords({"palette", "--reduce", "64", dir.file("artist.hex"), "-o", dir.file("r.hex")})
            .status,
        0);
    // The written file holds the colours as they are after --reduce 64, one per line in the same
    // six-digit form as the input.
    EXPECT_EQ(readFile(dir.file("r.hex")), "FF3F3F\n000000\nFFFFFF\n3F3FFF\n3FFF3F\n");
}

TEST_F(IndexedCommandTest, PaletteFileFailures) {
    const auto sprite = picture("sprite.bmp", filledBitmap(8, 1, Red));
    writeFile(dir.file("bad.gpl"), "GIMP Palette\n255 0 0\n255 0\n");
    writeFile(dir.file("keep.gpl"), "keep me");
    // Noise of 64 by 64 pixels with --reduce none gives more than 256 colours, so a palette cannot
    // be made from it.
    const auto many = picture("many.bmp", noiseBitmap(64, 64));
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    // The first two cases show that the indexed command and the palette command report a bad
    // palette file in the same words.
    const Case cases[] = {
        {{"indexed", "--palette", dir.file("bad.gpl"), sprite},
         "quintarel: " + dir.file("bad.gpl") + ": 3 行目: 色として読めません\n"},
        {{"palette", dir.file("bad.gpl")},
         "quintarel: " + dir.file("bad.gpl") + ": 3 行目: 色として読めません\n"},
        {{"indexed", "--palette", dir.file("none.pal"), sprite},
         "quintarel: " + dir.file("none.pal") + ": ﾌｧｲﾙ " + dir.file("none.pal") +
             " は開けません\n"},
        {{"palette", "--reduce", "none", many, "-o", dir.file("keep.gpl")},
         "quintarel: " + many + ": 256色以上使用しています。コンバートできません (257色目: x "},
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        // Only a prefix of each message is compared, as long as the expected text.
        EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
    }
    // The failed palette command did not overwrite the existing -o target.
    EXPECT_EQ(readFile(dir.file("keep.gpl")), "keep me");
}

TEST_F(IndexedCommandTest, FailuresOfThePaletteEndTheRun) {
    const auto many = picture("many.bmp", noiseBitmap(64, 64));
    const auto one = picture("one.bmp", filledBitmap(8, 1, Red));
    // The palette picture has too many colours, so the run ends before it reaches one.bmp.
    const auto outcome = runWords({"indexed", "--reduce", "none", "--palette", many, one});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // rfind from position 0 returning 0 is a check that the message starts with this text.
    EXPECT_EQ(outcome.err.rfind("quintarel: " + many +
                                    ": 256色以上使用しています。コンバートできません (257色目: x ",
                                0),
              0u);
    // The second picture is never named, so it was never tried.
    EXPECT_EQ(outcome.err.find(one), std::string::npos);
}

TEST_F(IndexedCommandTest, TheChecksOfTheListing) {
    // A width of 12 is not a multiple of 8, so a sprite listing refuses it.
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
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(runWords({"indexed", "--addend", "252", path}).status, 0);
    // --no-sprite lifts the width rule.
    EXPECT_EQ(runWords({"indexed", "--no-sprite", wide}).status, 0);
}

// A picture whose pixel buffer (1 GiB) cannot be had under a 600 MB address
// space limit: that picture fails with the message, the next one is done.
TEST_F(IndexedCommandTest, RunningOutOfMemoryFailsThatPictureOnly) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    BmpFields f;
    // At 16384 by 16384, 268,435,456 pixels of 4 bytes each need the 1 GiB buffer.
    f.width = 16384;
    f.height = 16384;
    f.bitCount = 1;
    f.palette = {0x000000, 0xFFFFFF};
    const auto huge = dir.file("huge.bmp");
    const auto head = buildBmp(f);
    writeFile(huge, head);
    // One row of 1-bit pixels is 16384 / 8 = 2048 bytes. Growing the file to the header plus 2048
    // * 16384 bytes gives it full-size pixel data without writing that data.
    std::filesystem::resize_file(huge, head.size() + std::uintmax_t{2048} * 16384);  // sparse
    const auto small = picture("small.bmp", filledBitmap(2, 1, Red));
    // Each run goes through a shell, so "ulimit -v 600000" (in KiB) limits only that child. Its
    // standard output and standard error are captured in files.
    const auto run = [&](const std::string& locale) {
        const std::string command = "ulimit -v 600000; LC_ALL=" + locale + " " +
                                    std::string(QUINTAREL_CLI_PATH) + " info '" + huge + "' '" +
                                    small + "' >" + dir.file("stdout") + " 2>" + dir.file("stderr");
        // WEXITSTATUS pulls the exit code out of the raw status from std::system.
        const int raw = std::system(("sh -c \"" + command + "\"").c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const auto japanese = run("ja_JP.UTF-8");
    EXPECT_EQ(japanese.status, 1);
    EXPECT_EQ(japanese.err, "quintarel: " + huge + ": メモリが足りません\n");
    // The small picture's full report still reaches standard output after the huge one fails.
    EXPECT_EQ(japanese.out, small +
                                ": ビットマップ 2 x 1\n"
                                "  アルファ: なし (すべてのピクセルが不透明)\n"
                                "  --reduce のあとの色数:\n"
                                "    none      2\n"
                                "    32768     2\n"
                                "    4096      2\n"
                                "    512       2\n"
                                "    64        2\n"
                                "  --colours の Oklab 誤差 (--reduce 32768 のあと。平均、95 "
                                "パーセンタイル):\n"
                                "    16        0.0000  0.0000\n"
                                "    64        0.0000  0.0000\n"
                                "    256       0.0000  0.0000\n");
    // The C locale gives the same message in English.
    EXPECT_EQ(run("C").err, "quintarel: " + huge + ": out of memory\n");
#endif
}

}  // namespace
}  // namespace quintarel::cli
