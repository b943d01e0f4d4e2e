/*
 * Runs the quintarel commands (direct, indexed, info, export, palette) in process through
 * runWords, and the built program through std::system when exit statuses, locale or standard
 * streams matter, checking the exact standard output, standard error and exit status. Each test
 * writes its pictures into its own TempDir with the fixture's picture helper, which stores a
 * WorkingPicture as a 24-bit BMP. Failures are expected to give status 1, empty standard output
 * and an untouched existing output file; usage errors give status 2. Many tests compare two routes
 * to one result instead of spelling out every listing: PNG against BMP, a batch against single
 * runs, and a palette file against a palette picture.
 */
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
#include "png_builder.h"
#include "png_reader.h"
#include "png_writer.h"
#include "rtf_writer.h"
#include "run_words.h"
#include "text_box_lines.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// Japanese, as the parser gives by default.
const WordsRunner runWords{messages::Language::Japanese};

// Every test gets a fresh folder in dir, and picture() puts its bitmaps there, so paths in the
// expected messages are built from dir.file() and differ from run to run.
class CommandsTest : public ::testing::Test {
  protected:
    // Returns the full path inside dir; tests pass it as the command's argument and splice it into
    // the expected "quintarel: <path>: " prefixes.
    std::string picture(std::string_view name, const WorkingPicture& bitmap) {
        const auto path = dir.file(name);
        writeFile(path, encodeBmp24(bitmap));
        return path;
    }
    TempDir dir;
};

// Eight pixels wide, so it passes the sprite check that a width be a multiple of eight; two pixels
// of each of four colours.
const WorkingPicture EightByOne =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});

// Each option changes only the Data line: --white-transparent turns the two white words FFFF into
// 0000, --decimal prints the same eight words in decimal (0xFFFF = 65535, 0x801F = 32799, 0xFC00 =
// 64512), and --no-sprite clears the top bit of each word (FFFF to 7FFF, 801F to 001F).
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

// -o chooses the format by extension: the .txt file holds exactly what standard output shows, and
// the .rtf file wraps the same lines in an RTF document.
TEST_F(CommandsTest, DirectListingToFiles) {
    const auto path = picture("sprite.bmp", EightByOne);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.txt"), path}).status, 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.rtf"), path}).status, 0);
    const std::string rtf = readFile(dir.file("out.rtf"));
    // rfind(prefix, 0) == 0 is a starts-with test: the document must open with the RTF header.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // Each listing line ends in \par inside the RTF, followed by a real newline.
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
    // The cases cover a width of 12 that is not a multiple of eight, an extension that is refused
    // although x.gif was never created (so the extension is judged before any open), a missing
    // file, and an output folder that cannot be created, where the message names the picture and
    // then the output file.
    const Case cases[] = {
        {{"direct", wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", "-o", dir.file("keep.txt"), wide},
         "quintarel: " + wide + ": スプライトデータは幅が８の倍数でなければなりません\n"},
        {{"direct", dir.file("x.gif")},
         "quintarel: " + dir.file("x.gif") + ": 拡張子 .gif の画像形式は処理できません\n"},
        {{"direct", dir.file("missing.bmp")},
         "quintarel: " + dir.file("missing.bmp") + ": ﾌｧｲﾙ " + dir.file("missing.bmp") +
             " は開けません (見つかりません)\n"},
        {{"direct", "-o", dir.file("no/such/folder.txt"), picture("ok.bmp", EightByOne)},
         "quintarel: " + dir.file("ok.bmp") + ": ﾌｧｲﾙ " + dir.file("no/such/folder.txt") +
             " を作成できません\n"},
    };
    // Every failure must give status 1 and nothing on standard output; the second case also passes
    // keep.txt as -o, which the check below proves was not truncated.
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
    // The same 12-wide picture succeeds under --no-sprite, so the width rule belongs to sprite
    // listings only.
    EXPECT_EQ(runWords({"direct", "--no-sprite", wide}).status, 0);
}

// Listings bigger than the output buffer: the same bytes on standard output,
// in a text file, and as the whole RTF document at once.
TEST_F(CommandsTest, BigListingsAreWrittenWhole) {
    // A 512 x 512 noise picture gives more than 1 MiB of listing, checked on the next lines.
    const auto path = picture("noise.bmp", noiseBitmap(512, 512));
    const auto shown = runWords({"direct", path});
    ASSERT_EQ(shown.status, 0);
    ASSERT_GT(shown.out.size(), std::size_t{1} << 20);
    EXPECT_EQ(shown.out.rfind("Data 512,512\nData ", 0), 0u);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.txt"), path}).status, 0);
    EXPECT_EQ(readFile(dir.file("out.txt")), shown.out);
    EXPECT_EQ(runWords({"direct", "-o", dir.file("out.rtf"), path}).status, 0);
    // The RTF must be exactly rtfDocument over the text lines; substr drops the final newline
    // before splitLines so the lines match those of standard output.
    EXPECT_EQ(readFile(dir.file("out.rtf")),
              rtfDocument(splitLines(shown.out.substr(0, shown.out.size() - 1))));
    // The indexed command writing RTF is held to the same rule against its own standard-output
    // text.
    const auto indexed = runWords({"indexed", "--reduce", "64", "-o", dir.file("i.rtf"), path});
    EXPECT_EQ(indexed.status, 0);
    const std::string indexedText = runWords({"indexed", "--reduce", "64", path}).out;
    EXPECT_EQ(readFile(dir.file("i.rtf")),
              rtfDocument(splitLines(indexedText.substr(0, indexedText.size() - 1))));
}

// The pixel that stops a listing against a fixed table is found before any
// line goes out, even when the listing before it would fill the buffer.
TEST_F(CommandsTest, AListingThatStopsLateLeavesNothing) {
    // The fixed palette holds only red and blue, so the single grey pixel is the only colour the
    // listing cannot number.
    const auto palette = picture("palette.bmp", bitmapFromRows({{Red, Blue}, {Blue, Red}}));
    std::vector<std::uint32_t> pixels(1024 * 600, static_cast<std::uint32_t>(Red));
    // In row-major order this index is x 1000, y 599, the last row of a 1024 x 600 picture, so the
    // stray pixel is met only after nearly the whole listing.
    pixels[1024 * 599 + 1000] = static_cast<std::uint32_t>(rgb(0x808080));
    const auto path = picture("late.bmp", WorkingPicture::bitmap(1024, 600, std::move(pixels)));
    writeFile(dir.file("keep.txt"), "keep me");
    const std::string err = "quintarel: " + path +
                            ": 固定したパレットに無い色を使用しています (1 色)\n"
                            "  1 ピクセル、最初は x 1000, y 599: #808080 (減色後 #808080)\n";
    // Three outputs: standard output (the empty string means no -o), an existing file and a new
    // RTF file; each must fail with no bytes written.
    for (const auto* output : {"", "keep.txt", "new.rtf"}) {
        std::vector<std::string> words = {"indexed", "--palette", palette, path};
        // *output is false only for the empty string, which leaves the words without -o.
        if (*output) words.insert(words.end(), {"-o", dir.file(output)});
        const auto outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1) << output;
        EXPECT_TRUE(outcome.out.empty()) << output << ": " << outcome.out.size() << " bytes";
        EXPECT_EQ(outcome.err, err) << output;
    }
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
    // A failed run must not leave even an empty new.rtf behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.rtf")));
}

// 13 is not a multiple of eight, yet export succeeds, so the sprite width check does not apply to
// it.
TEST_F(CommandsTest, ExportRoundTripsThePixels) {
    const auto original = noiseBitmap(13, 7);
    const auto path = picture("noise.bmp", original);
    const auto out = dir.file("copy.bmp");
    EXPECT_EQ(runWords({"export", path, "-o", out}).status, 0);
    WorkingPicture copy;
    loadPicture(copy, out);
    ASSERT_EQ(copy.width(), 13);
    ASSERT_EQ(copy.height(), 7);
    // Every pixel read back from the exported file must equal the original's.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 13; ++column)
            EXPECT_EQ(copy.readPixel(column, row), original.readPixel(column, row));
}

// PNG pictures: every colour type and depth lists as the same pixels in a BMP.
TEST_F(CommandsTest, PngListingsEqualThoseOfTheSamePixelsAsABitmap) {
    // PNG colour types 0 grey, 2 truecolour, 3 indexed, 4 grey with alpha and 6 truecolour with
    // alpha, each with every bit depth the PNG standard allows for it: fifteen pairs, each tried
    // plain and interlaced.
    struct Case {
        int colourType;
        int depth;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (const auto& c : cases)
        for (const bool interlaced : {false, true}) {
            const PngPicture png = samplePng(c.colourType, c.depth, interlaced, 16, 5);
            const auto pngPath = dir.file("p.png");
            writeFile(pngPath, pngFile(png));
            // storedPixels gives the same pixel values as a bitmap, written as p.bmp beside p.png.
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
                // find(':') yields npos when a listing has no colon, and npos + 1 wraps to 0, so
                // direct and indexed output is compared whole, while info output is compared after
                // its leading file name, which differs between p.png and p.bmp.
                EXPECT_EQ(a.out.substr(a.out.find(':') + 1), b.out.substr(b.out.find(':') + 1))
                    << what << " " << command[0];
            }
        }
}

TEST_F(CommandsTest, TransparentPixelsAsWhiteOrBlack) {
    // A sprite whose left half is transparent: stored red under alpha 0.
    std::vector<std::uint16_t> samples;
    // The left four pixels are red with alpha 0, the right four have blue and alpha at 255, opaque
    // magenta; the row is repeated for a height of 2.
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
    png.samples.insert(png.samples.end(), samples.begin(), samples.end());
    const auto path = dir.file("sprite.png");
    writeFile(path, pngFile(png));
    // With no --transparent-as the stored red shows through as 801F, the word red gives in
    // EightByOne.
    EXPECT_EQ(runWords({"direct", path}).out,
              "Data 8,2\nData 801F801F801F801FFC1FFC1FFC1FFC1F801F801F801F801FFC1FFC1FFC1FFC1F\n");
    // --transparent-as white makes those pixels white, which --white-transparent then lists as
    // 0000; with black they list as 8000, black's word in EightByOne.
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", path}).out,
              "Data 8,2\nData 0000000000000000FC1FFC1FFC1FFC1F0000000000000000FC1FFC1FFC1FFC1F\n");
    EXPECT_EQ(runWords({"direct", "--transparent-as", "black", "--white-transparent", path}).out,
              "Data 8,2\nData 8000800080008000FC1FFC1FFC1FFC1F8000800080008000FC1FFC1FFC1FFC1F\n");
    // In the census the transparent pixels count as black.
    EXPECT_EQ(runWords({"indexed", "--transparent-as", "black", "--black-transparent", path}).out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,2,0\nRem Pallet Data\n"
              "Data 0000FC1F\nRem BMP Data\nData 00000000010101010000000001010101\n");
    // An unknown --transparent-as value is a usage error: status 2 and nothing on standard output.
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
    writeFile(padded, buildBmp(f));
    // A 124-byte header with compression 3 (BI_BITFIELDS) and the fourth mask on the top byte
    // makes that byte alpha.
    f.headerSize = 124;
    f.compression = 3;
    f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const auto path = dir.file("sprite.bmp");
    writeFile(path, buildBmp(f));
    const std::string stored = "Data 8,1\nData 801F801F801F801FFC1FFC1FFC1FFC1F\n";
    // Without --transparent-as the stored red is listed even though alpha is 0.
    EXPECT_EQ(runWords({"direct", "--white-transparent", path}).out, stored);
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", path}).out,
              "Data 8,1\nData 0000000000000000FC1FFC1FFC1FFC1F\n");
    // In padded.bmp the top byte is not alpha, so asking for white changes nothing.
    EXPECT_EQ(runWords({"direct", "--transparent-as", "white", "--white-transparent", padded}).out,
              stored);
}

TEST_F(CommandsTest, DamagedPngFailsAndWritesNothing) {
    auto file = pngFile(samplePng(2, 8, false, 8, 4));
    // Dropping the last 30 bytes ends the file part way through, which must fail with status 1
    // before keep.txt, given as -o, is touched.
    file.erase(file.end() - 30, file.end());
    writeFile(dir.file("cut.png"), file);
    writeFile(dir.file("keep.txt"), "keep me");
    const auto outcome = runWords({"direct", "-o", dir.file("keep.txt"), dir.file("cut.png")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: " + dir.file("cut.png") + ": PNG ファイルが途中で終わっています\n");
    EXPECT_EQ(readFile(dir.file("keep.txt")), "keep me");
}

TEST_F(CommandsTest, ExportWritesPngByTheOutputsExtension) {
    const auto original = noiseBitmap(9, 4);
    const auto path = picture("noise.bmp", original);
    // The upper-case .PNG extension still selects PNG, since decodePng reads the result.
    EXPECT_EQ(runWords({"export", path, "-o", dir.file("copy.PNG")}).status, 0);
    const auto bytes = readFile(dir.file("copy.PNG"));
    const WorkingPicture copy =
        decodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(copy.readPixel(column, row), original.readPixel(column, row));
}

// The real program: exit statuses and the streams they use.
TEST_F(CommandsTest, TheProgramItself) {
    const auto path = picture("sprite.bmp", EightByOne);
    // Runs the built binary under a Japanese locale with standard output and standard error sent
    // to files; WEXITSTATUS takes the exit code out of the wait status that std::system returns.
    const auto shell = [&](const std::string& arguments) {
        const std::string command = "LC_ALL=ja_JP.UTF-8 " + std::string(QUINTAREL_CLI_PATH) + " " +
                                    arguments + " >" + dir.file("stdout") + " 2>" +
                                    dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    // The path is single-quoted for the shell.
    const auto ok = shell("direct '" + path + "'");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    // A command with no picture is a usage error: status 2, empty standard output, and a pointer
    // to quintarel --help on standard error.
    const auto usage = shell("direct");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("quintarel --help"), std::string::npos);
    const auto failed = shell("direct '" + dir.file("a.tif") + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "quintarel: " + dir.file("a.tif") + ": 拡張子 .tif の画像形式は処理できません\n");
}

// Standard input as PICTURE, standard output as "-o -".
TEST_F(CommandsTest, StandardStreams) {
    // Unlike TheProgramItself this shell sets LC_ALL=C, so the unknown-picture message below is
    // English.
    const auto bmp = picture("sprite.bmp", EightByOne);
    writeFile(dir.file("sprite.png"), encodePng(EightByOne));
    writeFile(dir.file("junk"), "GIF89a and so on");
    const auto shell = [&](const std::string& arguments, const std::string& input) {
        const std::string command = "LC_ALL=C " + std::string(QUINTAREL_CLI_PATH) + " " +
                                    arguments + " <'" + input + "' >" + dir.file("stdout") + " 2>" +
                                    dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const std::string listing = "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n";
    for (const auto& input : {bmp, dir.file("sprite.png")}) {
        // The final "-" reads the picture from standard input and "-o -" writes to standard
        // output; BMP and PNG alike must be recognised with no extension to go by.
        const auto outcome = shell("direct -o - -", input);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, listing);
    }
    // Reading from standard input must give the same indexed listing as naming the file.
    EXPECT_EQ(shell("indexed -", bmp).out, runWords({"indexed", bmp}).out);
    const auto junk = shell("direct -", dir.file("junk"));
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err, "quintarel: -: unknown kind of picture (neither BMP nor PNG)\n");
    // A BMP or PNG on standard output, read back from standard input.
    EXPECT_EQ(shell("export " + bmp + " -o -", bmp).out, readFile(bmp));
    // An export read from and written to the standard streams must be a picture that direct can
    // read back into the same listing.
    writeFile(dir.file("piped.png"), shell("export - -o - ", dir.file("sprite.png")).out);
    EXPECT_EQ(shell("direct -", dir.file("piped.png")).out, listing);
    // "-" is relative to the test's working folder: no file of that name may be created.
    EXPECT_FALSE(std::filesystem::exists("-"));
    const auto palette = shell("palette - -o -", bmp);
    // A palette read from standard input takes "-" as its name.
    EXPECT_EQ(palette.out.rfind("GIMP Palette\nName: -\n", 0), 0u);
}

// A batch over a folder writes what one run per picture writes, and says
// what they say, in the order given.
TEST_F(CommandsTest, BatchesEqualOneRunPerPicture) {
    // The 40 names mix outcomes: i % 7 == 3 gives 3, 10, 17, 24, 31 and 38, which are too narrow;
    // i % 11 == 5 gives 5, 16 and 27 (38 is taken by the first test), which are never written; the
    // other even numbers are PNGs and the other odd numbers BMPs.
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
    // The fixed palette is itself a noise picture, so some pictures may fail against it; the test
    // only requires the batch to say what the single runs say.
    const auto palette = picture("palette.bmp", noiseBitmap(8, 8, 6));
    const std::vector<std::vector<std::string>> commands = {{"direct"},
                                                            {"direct", "--rtf"},
                                                            {"indexed", "--reduce", "4096"},
                                                            {"indexed", "--palette", palette}};
    for (const auto& command : commands) {
        // Both folders are removed at the end of each command, so each command starts empty.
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
        // Some pictures always fail, so the batch ends with status 1, and its standard error must
        // be the single runs' messages joined in the order the pictures were given.
        EXPECT_EQ(batch.status, 1);
        EXPECT_EQ(batch.err, errors) << command[0];
        // Only the {"direct", "--rtf"} command ends in --rtf; the palette command ends in a path
        // and writes .txt.
        const std::string extension = command.back() == "--rtf" ? ".rtf" : ".txt";
        for (int i = 0; i < 40; ++i) {
            const std::string name = "/sprite" + std::to_string(i) + extension;
            // A picture that fails leaves no file in either folder; one that succeeds writes the
            // same bytes in both.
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

// a/x.bmp and b/x.bmp both map to out/x.txt; the narrow x.bmp maps there too but fails its width
// check first.
TEST_F(CommandsTest, ABatchRefusesASecondPictureOfTheSameName) {
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    const auto first = picture("a/x.bmp", EightByOne);
    const auto second = picture("b/x.bmp", EightByOne);
    const auto narrow = picture("x.bmp", filledBitmap(12, 1, Red));
    const auto out = dir.file("out");
    // A trailing -o with no value makes the whole command line a usage error, status 2.
    const auto outcome = runWords({"direct", "--out-dir", out, narrow, first, second, "-o"});
    EXPECT_EQ(outcome.status, 2);  // "-o" lacks its value
    const auto batch = runWords({"direct", "--out-dir", out, narrow, first, second});
    EXPECT_EQ(batch.status, 1);
    // The narrow picture fails as usual, the first of a/x.bmp and b/x.bmp writes x.txt, and the
    // second is refused with a message naming the picture that wrote it.
    EXPECT_EQ(batch.err, "quintarel: " + narrow +
                             ": スプライトデータは幅が８の倍数でなければなりません\n"
                             "quintarel: " +
                             second + ": " + out + "/x.txt を上書きしてしまいます (" + first +
                             " のために書き出し済み)\n");
    EXPECT_EQ(readFile(out + "/x.txt"), "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
}

// The locale chooses the language of messages, usage errors and help.
TEST_F(CommandsTest, TheProgramSpeaksTheLocalesLanguage) {
    const auto missing = dir.file("missing.bmp");
    // env -u clears LC_ALL, LC_MESSAGES and LANG so that only the given variables choose the
    // language.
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
    EXPECT_EQ(japanese.err,
              "quintarel: " + missing + ": ﾌｧｲﾙ " + missing + " は開けません (見つかりません)\n");
    const auto english = shell("LANG=en_GB.UTF-8", "direct '" + missing + "'");
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err,
              "quintarel: " + missing + ": cannot open file " + missing + ": not found\n");
    // LC_ALL comes before LANG; an empty value counts as unset.
    EXPECT_EQ(shell("LC_ALL=C LANG=ja_JP.UTF-8", "frobnicate").err,
              "quintarel: unknown command 'frobnicate' (see quintarel --help)\n");
    // LC_ALL is empty here, so LC_MESSAGES=ja_JP wins over LANG=C and the message is Japanese.
    EXPECT_EQ(shell("LC_ALL= LC_MESSAGES=ja_JP LANG=C", "frobnicate").err,
              "quintarel: 'frobnicate' というコマンドはありません (quintarel --help を参照)\n");
    // With no locale variables help is English; LANG=ja alone gives Japanese help.
    EXPECT_EQ(shell("", "--help").out.rfind("quintarel turns a picture", 0), 0u);
    EXPECT_EQ(shell("LANG=ja", "--help").out.rfind("quintarel: 画像を", 0), 0u);
}

// The indexed command, info and export with reductions.
using IndexedCommandTest = CommandsTest;

const WorkingPicture EightByTwo =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black},
                    {White, White, Red, Red, Blue, Blue, Black, Black}});

// Indexes follow first appearance in the scan: white 0, red 1, blue 2, black 3, and the palette
// line lists their words in that order.
TEST_F(IndexedCommandTest, WorkedExampleInBothNumberModes) {
    const auto path = picture("sprite.bmp", EightByTwo);
    const std::string head =
        "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n";
    const auto hex = runWords({"indexed", path});
    EXPECT_EQ(hex.status, 0);
    EXPECT_EQ(
        hex.out,
        head + "Data FFFF801FFC008000\nRem BMP Data\nData 00000101020203030000010102020303\n");
    // In decimal mode the palette line ends with a comma but the pixel line does not, exactly as
    // expected here.
    EXPECT_EQ(
        runWords({"indexed", "--decimal", path}).out,
        head +
            "Data 65535,32799,64512,32768,\nRem BMP Data\nData 0,0,1,1,2,2,3,3,0,0,1,1,2,2,3,3\n");
    // The addend is carried into the size line exactly as typed.
    const auto added = runWords({"indexed", "--addend", " $0A", path});
    // The addend text " $0A", leading space included, appears verbatim in the size line.
    EXPECT_NE(added.out.find("Data 8,2,4, $0A\n"), std::string::npos);
    // Hex 0A is added to each index: 00 becomes 0A, 01 becomes 0B and 03 becomes 0D.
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
    // One failing picture makes the run end with status 1, but first.bmp and last.bmp are still
    // written.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quintarel: " + bad +
                               ": 固定したパレットに無い色を使用しています (1 色)\n"
                               "  1 ピクセル、最初は x 3, y 0: #808080 (減色後 #808080)\n");
    EXPECT_FALSE(std::filesystem::exists(outDir + "/bad.txt"));
    // The palette's census: slot 1 is its pixel (1, 1), red; then black, white, blue, green.
    // Every listing carries the whole table and its count.
    EXPECT_EQ(readFile(outDir + "/first.txt"),
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,1,5,0\nRem Pallet Data\n"
              "Data 801F8000FFFFFC0083E0\nRem BMP Data\nData 0303030303030303\n");
    // With red 0, black 1, white 2, blue 3 and green 4, the row red, green, blue, white becomes 00
    // 04 03 02, and all-blue first.bmp gives 03 throughout.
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
    // The listing against the palette picture is the reference that every palette file must
    // reproduce.
    const auto byPicture = runWords({"indexed", "--palette", palette, sprite});
    ASSERT_EQ(byPicture.status, 0) << byPicture.err;
    // The census: slot 1 is pixel (1, 1), red; after the default reduction red is F80000.
    const auto gimp = runWords({"palette", palette});
    EXPECT_EQ(gimp.status, 0);
    EXPECT_EQ(gimp.out,
              "GIMP Palette\nName: palette\nColumns: 16\n#\n248   0   0\tslot 1\n  0   0   0\tslot "
              "2\n248 248 248\tslot 3\n  0   0 248\tslot 4\n  0 248   0\tslot 5\n");
    // The palette command picks the file format from the extension, and each format, read back as
    // --palette, must number the sprite the same way.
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
    EXPECT_EQ(readFile(dir.file("r.hex")), "FF3F3F\n000000\nFFFFFF\n3F3FFF\n3FFF3F\n");
}

TEST_F(IndexedCommandTest, PaletteFileFailures) {
    const auto sprite = picture("sprite.bmp", filledBitmap(8, 1, Red));
    writeFile(dir.file("bad.gpl"), "GIMP Palette\n255 0 0\n255 0\n");
    writeFile(dir.file("keep.gpl"), "keep me");
    // 64 x 64 noise gives 4096 pixels, and with --reduce none it holds more than 256 colours.
    const auto many = picture("many.bmp", noiseBitmap(64, 64));
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    // The last case's message ends with the place of the 257th colour, which depends on the noise,
    // so every case is checked only as a prefix of standard error.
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
        EXPECT_EQ(outcome.err.substr(0, c.err.size()), c.err);
    }
    // The palette overflow fails before keep.gpl, given as -o, is opened for writing.
    EXPECT_EQ(readFile(dir.file("keep.gpl")), "keep me");
}

TEST_F(IndexedCommandTest, FailuresOfThePaletteEndTheRun) {
    const auto many = picture("many.bmp", noiseBitmap(64, 64));
    const auto one = picture("one.bmp", filledBitmap(8, 1, Red));
    // The palette is read first, and its failure ends the run before one.bmp is looked at.
    const auto outcome = runWords({"indexed", "--reduce", "none", "--palette", many, one});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("quintarel: " + many +
                                    ": 256色以上使用しています。コンバートできません (257色目: x ",
                                0),
              0u);
    // one.bmp appears nowhere in standard error, so it was never processed.
    EXPECT_EQ(outcome.err.find(one), std::string::npos);
}

TEST_F(IndexedCommandTest, TheChecksOfTheListing) {
    const auto wide = picture("wide.bmp", filledBitmap(12, 1, Red));
    const auto path = picture("sprite.bmp", EightByTwo);
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    // With four colours the highest index is 3; an addend of 253 gives 256, which is refused,
    // while 252 (checked below) gives 255, which passes.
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
    // --no-sprite lifts the width rule for indexed as it does for direct.
    EXPECT_EQ(runWords({"indexed", "--no-sprite", wide}).status, 0);
}

TEST_F(IndexedCommandTest, InfoShowsTheCensusAfterEachReduction) {
    // Eight distinct greys; the census counts 8 with no reduction, and each coarser --reduce level
    // merges more of them.
    const auto path = picture(
        "grey.bmp", bitmapFromRows({{rgb(0x000000), rgb(0x0F0F0F), rgb(0x101010), rgb(0xFFFFFF)},
                                    {rgb(0x070707), rgb(0x080808), rgb(0x404040), rgb(0xFEFEFE)}}));
    const auto outcome = runWords({"info", path}, messages::Language::English);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, path +
                               ": bitmap 4 x 2\n"
                               "  colours after --reduce:\n"
                               "    none      8\n"
                               "    32768     5\n"
                               "    4096      4\n"
                               "    512       3\n"
                               "    64        3\n");
    // The report follows the locale's language, as the messages do.
    const auto japanese = runWords({"info", path}, messages::Language::Japanese);
    // Only the heading lines before the census table are compared in Japanese.
    EXPECT_EQ(japanese.out.substr(0, japanese.out.find("    none")),
              path + ": ビットマップ 4 x 2\n  --reduce のあとの色数:\n");
}

// A picture whose pixel buffer (1 GiB) cannot be had under a 600 MB address
// space limit: that picture fails with the message, the next one is done.
TEST_F(IndexedCommandTest, RunningOutOfMemoryFailsThatPictureOnly) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    // A 16384 x 16384 1-bit BMP stores 2048 bytes per row (16384 / 8, already a multiple of four),
    // but 268,435,456 pixels at 4 bytes each fill 1 GiB in memory.
    BmpFields f;
    f.width = 16384;
    f.height = 16384;
    f.bitCount = 1;
    f.palette = {0x000000, 0xFFFFFF};
    const auto huge = dir.file("huge.bmp");
    const auto head = buildBmp(f);
    writeFile(huge, head);
    // resize_file extends the file to its full pixel size without writing the pixels, so the file
    // costs little disk space.
    std::filesystem::resize_file(huge, head.size() + std::uintmax_t{2048} * 16384);  // sparse
    const auto small = picture("small.bmp", filledBitmap(2, 1, Red));
    const auto run = [&](const std::string& locale) {
        // ulimit -v counts in kilobytes, so 600000 caps the address space near 600 MB for the
        // program run by this shell.
        const std::string command = "ulimit -v 600000; LC_ALL=" + locale + " " +
                                    std::string(QUINTAREL_CLI_PATH) + " info '" + huge + "' '" +
                                    small + "' >" + dir.file("stdout") + " 2>" + dir.file("stderr");
        // The sh -c wrapper keeps the ulimit inside the child shell and away from the test
        // process.
        const int raw = std::system(("sh -c \"" + command + "\"").c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const auto japanese = run("ja_JP.UTF-8");
    // The huge picture fails with status 1, but the small picture after it is still reported on
    // standard output.
    EXPECT_EQ(japanese.status, 1);
    EXPECT_EQ(japanese.err, "quintarel: " + huge + ": メモリが足りません\n");
    EXPECT_EQ(japanese.out, small +
                                ": ビットマップ 2 x 1\n"
                                "  --reduce のあとの色数:\n"
                                "    none      2\n"
                                "    32768     2\n"
                                "    4096      2\n"
                                "    512       2\n"
                                "    64        2\n");
    // Under the C locale the same failure is reported in English.
    EXPECT_EQ(run("C").err, "quintarel: " + huge + ": out of memory\n");
#endif
}

TEST_F(IndexedCommandTest, ExportWritesTheReducedPicture) {
    const auto path = picture("red.bmp", filledBitmap(2, 1, Red));
    EXPECT_EQ(runWords({"export", "--reduce", "4096", path, "-o", dir.file("out.bmp")}).status, 0);
    WorkingPicture reduced;
    loadPicture(reduced, dir.file("out.bmp"));
    // Pixels read back from the exported BMP carry the reduced value, not the picture's original
    // red.
    EXPECT_EQ(reduced.readPixel(0, 0), rgb(0xFF0F0F));
}

}  // namespace
}  // namespace quintarel::cli
