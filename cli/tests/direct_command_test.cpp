// quintarel direct: listings on standard output and in files, PNG pictures,
// transparent pixels, failures that leave no file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_builder.h"
#include "command_test.h"
#include "fixtures.h"
#include "png_builder.h"
#include "rtf_writer.h"
#include "text_box_lines.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// Each listing is "Data W,H" followed by one Data line with one word per pixel: the 8 pixels give
// 32 hex digits, or 8 decimal numbers. With --decimal, 0x801F = 32768 + 31 = 32799. With
// --white-transparent, the FFFF words become 0000. With --no-sprite, the top bit of each word is
// cleared, so 801F becomes 001F and 8000 becomes 0000.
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

// A text file receives exactly the standard-output bytes. The RTF form opens with {\rtf1 and ends
// each listing line with \par.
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

// The expected messages are in Japanese, which is this fixture's runner's language. In the
// missing-folder case the message names the picture being listed, while the file it quotes is the
// output.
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
        {{"direct", dir.file("x.jpg")},
         "quintarel: " + dir.file("x.jpg") + ": 拡張子 .jpg の画像形式は処理できません\n"},
        {{"direct", dir.file("missing.bmp")},
         "quintarel: " + dir.file("missing.bmp") + ": ﾌｧｲﾙ " + dir.file("missing.bmp") +
             " は開けません (見つかりません)\n"},
        {{"direct", "-o", dir.file("no/such/folder.txt"), picture("ok.bmp", EightByOne)},
         "quintarel: " + dir.file("ok.bmp") + ": ﾌｧｲﾙ " + dir.file("no/such/folder.txt") +
             " を作成できません (フォルダーがありません)\n"},
    };
    // Every case exits with 1 and prints nothing to standard output, not even part of a listing.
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
    // The trailing newline is cut before splitting, so the line list does not end with an empty
    // line.
    EXPECT_EQ(readFile(dir.file("out.rtf")),
              rtfDocument(splitLines(shown.out.substr(0, shown.out.size() - 1))));
    // The indexed command's RTF must likewise equal its text output wrapped as an RTF document.
    const auto indexed = runWords({"indexed", "--reduce", "64", "-o", dir.file("i.rtf"), path});
    EXPECT_EQ(indexed.status, 0);
    const std::string indexedText = runWords({"indexed", "--reduce", "64", path}).out;
    EXPECT_EQ(readFile(dir.file("i.rtf")),
              rtfDocument(splitLines(indexedText.substr(0, indexedText.size() - 1))));
}

// PNG pictures: every colour type and depth lists as the same pixels in a BMP.
TEST_F(CommandsTest, PngListingsEqualThoseOfTheSamePixelsAsABitmap) {
    struct Case {
        int colourType;
        int depth;
    };
    // Fifteen colour-type and depth pairs, each plain and interlaced, give 30 pictures.
    const Case cases[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (const auto& c : cases)
        for (const bool interlaced : {false, true}) {
            const PngPicture png = samplePng(c.colourType, c.depth, interlaced, 16, 5);
            const auto pngPath = dir.file("p.png");
            writeFile(pngPath, pngFile(png));
            // The same pixels as the PNG, written as a BMP, form the reference.
            const auto bmpPath = picture("p.bmp", storedPixels(png));
            const std::string what = "type " + std::to_string(c.colourType) + " depth " +
                                     std::to_string(c.depth) + (interlaced ? " interlaced" : "");
            for (const auto& command : {std::vector<std::string>{"direct"},
                                        std::vector<std::string>{"indexed", "--reduce", "64"},
                                        std::vector<std::string>{"info"}}) {
                auto fromPng = command, fromBmp = command;
                fromPng.push_back(pngPath);
                fromBmp.push_back(bmpPath);
                const auto a = runWords(fromPng), b = runWords(fromBmp);
                EXPECT_EQ(a.status, 0) << what << ": " << a.err;
                // info names the format and counts the alpha the bitmap lacks: its census.
                const auto tail = [&](const std::string& out) {
                    return command[0] == "info" ? out.substr(out.find("--reduce"))
                                                : out.substr(out.find(':') + 1);
                };
                EXPECT_EQ(tail(a.out), tail(b.out)) << what << " " << command[0];
            }
        }
}

TEST_F(CommandsTest, TransparentPixelsAsWhiteOrBlack) {
    // A sprite whose left half is transparent: stored red under alpha 0.
    std::vector<std::uint16_t> samples;
    // Four samples per pixel in RGBA order: the left four pixels are red under alpha 0, and the
    // right four are opaque red plus blue.
    for (int x = 0; x < 8; ++x) {
        const bool clear = x < 4;
        samples.insert(samples.end(), {255, 0, static_cast<std::uint16_t>(clear ? 0 : 255),
                                       static_cast<std::uint16_t>(clear ? 0 : 255)});
    }
    PngPicture png;
    png.colourType = 6;
    png.height = 2;
    png.width = 8;
    png.samples = samples;
    // The second row repeats the first, giving the 8 x 2 picture.
    png.samples.insert(png.samples.end(), samples.begin(), samples.end());
    const auto path = dir.file("sprite.png");
    writeFile(path, pngFile(png));
    // Without --transparent-as, the stored colour under alpha 0 is listed as it is.
    EXPECT_EQ(runWords({"direct", path}).out,
              "Data 8,2\nData 801F801F801F801FFC1FFC1FFC1FFC1F801F801F801F801FFC1FFC1FFC1FFC1F\n");
    // As white, those pixels then meet --white-transparent and become 0000. As black, they list as
    // 8000 and stay unchanged.
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", path}).out,
              "Data 8,2\nData 0000000000000000FC1FFC1FFC1FFC1F0000000000000000FC1FFC1FFC1FFC1F\n");
    EXPECT_EQ(runWords({"direct", "--transparent-as", "black", "--white-transparent", path}).out,
              "Data 8,2\nData 8000800080008000FC1FFC1FFC1FFC1F8000800080008000FC1FFC1FFC1FFC1F\n");
    // In the census the transparent pixels count as black.
    EXPECT_EQ(runWords({"indexed", "--transparent-as", "black", "--black-transparent", path}).out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,2,0\nRem Pallet Data\n"
              "Data 0000FC1F\nRem BMP Data\nData 00000000010101010000000001010101\n");
    // An unknown --transparent-as value is a usage error (status 2), and no listing is printed.
    const auto bad = runWords({"direct", "--transparent-as", "grey", path});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
}

TEST_F(CommandsTest, TransparentBitmapPixelsAsWhite) {
    // Red under alpha 0 in the left half, opaque magenta in the right; the
    // same bytes without an alpha mask carry no alpha.
    BmpFields f;
    f.width = 8;
    f.bitCount = 32;
    f.pixels = packRows({{0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000, 0xFFFF00FF, 0xFFFF00FF,
                          0xFFFF00FF, 0xFFFF00FF}},
                        32);
    const auto padded = dir.file("padded.bmp");
    // A 32-bit BMP with the plain header has no alpha mask, so its top bytes are ignored.
    writeFile(padded, buildBmp(f));
    // The 124-byte header, compression 3 and the four masks give the same bytes an alpha channel.
    f.headerSize = 124;
    f.compression = 3;
    f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const auto path = dir.file("sprite.bmp");
    writeFile(path, buildBmp(f));
    const std::string stored = "Data 8,1\nData 801F801F801F801FFC1FFC1FFC1FFC1F\n";
    EXPECT_EQ(runWords({"direct", "--white-transparent", path}).out, stored);
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", path}).out,
              "Data 8,1\nData 0000000000000000FC1FFC1FFC1FFC1F\n");
    // Without a mask, --transparent-as changes nothing, and the stored colours are listed.
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", padded}).out,
              stored);
}

TEST_F(CommandsTest, DamagedPngFailsAndWritesNothing) {
    auto file = pngFile(samplePng(2, 8, false, 8, 4));
    // Cutting the last 30 bytes truncates the file, and the failure must leave keep.txt untouched.
    file.erase(file.end() - 30, file.end());
    writeFile(dir.file("cut.png"), file);
    writeFile(dir.file("keep.txt"), "keep me");
    const auto outcome = runWords({"direct", "-o", dir.file("keep.txt"), dir.file("cut.png")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: " + dir.file("cut.png") + ": PNG ファイルが途中で終わっています\n");
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
}

}  // namespace
}  // namespace quintarel::cli
