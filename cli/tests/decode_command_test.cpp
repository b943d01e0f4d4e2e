/*
 * Tests the decode command, which reads a listing written by the direct or indexed command, as
 * text or RTF, and writes the picture back as a BMP or a PNG. The fixture writes source bitmaps
 * into a temporary folder, and the tests produce listings by running the other commands through
 * the same runner. Each decoded picture is then loaded back and compared pixel by pixel with the
 * original after it has been reduced to 32768 colours. The failure tests check the exact message,
 * the exit status and that files already in place are left as they were. One test runs the built
 * program through a shell, so it can feed standard input.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "bmp_writer.h"
#include "colour_reduction.h"
#include "commands.h"
#include "fixtures.h"
#include "picture_loader.h"
#include "png_reader.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// Messages are fixed to English so that the expected strings match; the Japanese cases pass the
// language to the call explicitly.
const WordsRunner runWords{messages::Language::English};

class DecodeCommandTest : public ::testing::Test {
  protected:
    // Writes the bitmap as a 24-bit BMP under the given name in the temporary folder and returns
    // its path, so the commands get a real file to read.
    std::string picture(std::string_view name, const WorkingPicture& bitmap) {
        auto path = dir.file(name);
        writeFile(path, encodeBmp24(bitmap));
        return path;
    }
    // Reads a written picture through the same loader the program uses, so the comparisons see the
    // pixels as the program would.
    WorkingPicture load(const std::string& path) {
        WorkingPicture p;
        loadPicture(p, path);
        return p;
    }
    TempDir dir;
};

// The picture is taken by value, so the caller's original stays unreduced and can be reused across
// loop iterations.
WorkingPicture reduced(WorkingPicture picture) {
    reduceColours(picture, takeSize(picture), Reduction::To32768);
    return picture;
}

// The size checks are ASSERTs, so the loop never runs on pictures of different sizes and never
// reads past the smaller one; each mismatch is reported with its column and row.
void expectSamePixels(const WorkingPicture& got, const WorkingPicture& expected) {
    ASSERT_EQ(got.width(), expected.width());
    ASSERT_EQ(got.height(), expected.height());
    for (int row = 0; row < got.height(); ++row)
        for (int column = 0; column < got.width(); ++column)
            EXPECT_EQ(got.readPixel(column, row), expected.readPixel(column, row))
                << column << "," << row;
}

// What quintarel writes, text or RTF, direct or indexed, comes back.
TEST_F(DecodeCommandTest, ReadsBackWhatTheOtherCommandsWrite) {
    // The width is 16, a multiple of 8, so the sprite listings of the direct and indexed commands
    // accept it.
    const auto original = noiseBitmap(16, 5, 40);
    const auto path = picture("noise.bmp", original);
    const std::vector<std::vector<std::string>> listings = {
        {"direct", "-o", dir.file("listing.txt"), path},
        {"direct", "--decimal", "-o", dir.file("listing.rtf"), path},
        {"indexed", "--addend", "-3", "-o", dir.file("listing.txt"), path},
        {"indexed", "--decimal", "--no-sprite", "-o", dir.file("listing.rtf"), path},
    };
    for (const auto& words : listings) {
        ASSERT_EQ(runWords(words).status, 0);
        const std::string& listing = words[words.size() - 2];
        // Without -o, decode writes beside the listing under the listing's name ending .bmp, so
        // both listing.txt and listing.rtf give listing.bmp, which each iteration overwrites and
        // then checks.
        const auto decoded = runWords({"decode", listing});
        EXPECT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(decoded.out, "");
        // Beside the listing, with its name.
        expectSamePixels(load(dir.file("listing.bmp")), reduced(original));
    }
    // The upper-case .BMP extension is still taken as a bitmap.
    EXPECT_EQ(runWords({"decode", "-o", dir.file("named.BMP"), dir.file("listing.rtf")}).status, 0);
    expectSamePixels(load(dir.file("named.BMP")), reduced(original));
}

// A PNG keeps sprite data's transparent pixels with --transparent; without
// it they are black, like the listing's black pixels.
TEST_F(DecodeCommandTest, PngPicturesWithAndWithoutTransparency) {
    // Transparent, black, red, transparent, white, blue, black, white.
    writeFile(dir.file("sprite.txt"), "Data 8,1\nData 00008000801F0000FFFFFC008000FFFF\n");
    // These are full channels with the low three bits dropped: 31 << 3 = 248 = 0xF8.
    const PixelColour White5 = rgb(0xF8F8F8), Red5 = rgb(0xF80000), Blue5 = rgb(0x0000F8);
    // plain.png is decoded without --transparent and clear.png with it; the listing is the same
    // for both.
    ASSERT_EQ(runWords({"decode", "-o", dir.file("plain.png"), dir.file("sprite.txt")}).status, 0);
    ASSERT_EQ(
        runWords({"decode", "--transparent", "-o", dir.file("clear.png"), dir.file("sprite.txt")})
            .status,
        0);
    // Decodes a written PNG, painting its transparent pixels white or black. Reading one file both
    // ways shows exactly which pixels are transparent.
    const auto png = [&](const char* name, TransparentAs as) {
        const std::string bytes = readFile(dir.file(name));
        return decodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, as);
    };
    // Without --transparent the first and fourth pixels are black, even when read as white, so
    // they carry no alpha.
    expectSamePixels(png("plain.png", TransparentAs::White),
                     bitmapFromRows({{0, 0, Red5, 0, White5, Blue5, 0, White5}}));
    // Read as white, exactly the transparent pixels show.
    expectSamePixels(png("clear.png", TransparentAs::White),
                     bitmapFromRows({{White, 0, Red5, White, White5, Blue5, 0, White5}}));
    // Read as black, clear.png matches plain.png, so the two files differ only in the alpha of
    // those two pixels.
    expectSamePixels(png("clear.png", TransparentAs::Black),
                     bitmapFromRows({{0, 0, Red5, 0, White5, Blue5, 0, White5}}));
}

// A sprite of only transparent pixels lists only words 0, which carry no
// sprite flag: --transparent says it is sprite data, in both listings.
TEST_F(DecodeCommandTest, TransparentTakesAListingOfOnlyWordsZeroAsSpriteData) {
    // With --white-transparent, every pixel of this all-white picture becomes transparent.
    const auto white = picture("white.bmp", filledBitmap(8, 2, White));
    for (const auto* command : {"direct", "indexed"}) {
        const auto listing = dir.file(std::string(command) + ".txt");
        ASSERT_EQ(runWords({command, "--white-transparent", "-o", listing, white}).status, 0);
        const auto out = dir.file(std::string(command) + ".png");
        ASSERT_EQ(runWords({"decode", "--transparent", "-o", out, listing}).status, 0);
        const std::string bytes = readFile(out);
        const std::span<const std::uint8_t> file(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Reading the file once as white and once as black gives the two filled pictures, so every
        // one of the 16 pixels is transparent.
        expectSamePixels(decodePng(file, TransparentAs::White), filledBitmap(8, 2, White));
        expectSamePixels(decodePng(file, TransparentAs::Black), filledBitmap(8, 2, Black));
    }
}

TEST_F(DecodeCommandTest, FailuresNameTheListingAndLeaveNoFile) {
    // The listing declares 2 x 1 but holds a single four-digit word, which is one pixel.
    writeFile(dir.file("short.txt"), "Data 2,1\nData FFFF\n");
    writeFile(dir.file("keep.bmp"), "keep me");
    // Listing text under a .bmp name: the spelling dir/./listing.bmp differs from the input path
    // as a string, yet must still be refused as the same file.
    writeFile(dir.file("listing.bmp"), "Data 1,1\nData FFFF\n");
    // A line of 70000 characters is over the 65536-byte limit.
    writeFile(dir.file("long.txt"), "Data 1,1\nData " + std::string(70000, 'F') + "\n");
    writeFile(dir.file("garbage.txt"), "\r\n" + std::string(1000, 'a') + "\n");
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const Case cases[] = {
        {{"decode", "-o", dir.file("keep.bmp"), dir.file("short.txt")},
         "quintarel: " + dir.file("short.txt") +
             ": line 2: the listing holds 1 of the 2 pixels its size needs\n"},
        {{"decode", "-o", dir.file("keep.bmp"), dir.file("missing.txt")},
         "quintarel: " + dir.file("missing.txt") + ": cannot open file " + dir.file("missing.txt") +
             ": not found\n"},
        {{"decode", "-o", dir.file("keep.bmp"), dir.path().string()},
         "quintarel: " + dir.path().string() + ": is a folder\n"},
        {{"decode", "-o", dir.file("keep.bmp"), dir.file("long.txt")},
         "quintarel: " + dir.file("long.txt") +
             ": line 2: the line is too long (over 65536 bytes)\n"},
        {{"decode", "-o", dir.file("keep.bmp"), dir.file("garbage.txt")},
         "quintarel: " + dir.file("garbage.txt") +
             ": line 2: neither a \"Data \" nor a \"Rem \" line: not a listing\n"},
        {{"decode", "-o", dir.path().string() + "/./listing.bmp", dir.file("listing.bmp")},
         "quintarel: " + dir.file("listing.bmp") + ": the output " + dir.path().string() +
             "/./listing.bmp is the same file as an input\n"},
    };
    // Exit status 1 marks a failed listing, as opposed to the 2 that UsageErrors expects.
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
    }
    // In a Japanese locale.
    const auto japanese = runWords({"decode", "-o", dir.file("keep.bmp"), dir.file("short.txt")},
                                   messages::Language::Japanese);
    EXPECT_EQ(japanese.err, "quintarel: " + dir.file("short.txt") +
                                ": 2 行目: リストのピクセルは 1 個で、大きさには 2 個必要です\n");
    EXPECT_EQ(readFile(dir.file("keep.bmp")), "keep me");
    EXPECT_EQ(readFile(dir.file("listing.bmp")), "Data 1,1\nData FFFF\n");
    // No picture named after the listing appears either.
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.bmp")));
}

// Word errors exit with status 2 and end by pointing to --help. A listing read from "-" has no
// name to derive a picture name from. A listing named .bmp would give a default output with its
// own name, so -o is required in both cases.
TEST_F(DecodeCommandTest, UsageErrors) {
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const Case cases[] = {
        {{"decode"}, "decode takes one listing"},
        {{"decode", "a.txt", "b.txt"}, "decode takes one listing"},
        {{"decode", "-"}, "decode needs -o PICTURE to read standard input"},
        {{"decode", "sprite.bmp"}, "decode needs -o PICTURE: the listing's own name ends .bmp"},
        {{"decode", "-o", "out.gif", "a.txt"},
         "cannot write out.gif: decode writes only .bmp, .png"},
        {{"decode", "--transparent", "a.txt"}, "--transparent needs a .png picture"},
        {{"decode", "--decimal", "a.txt"}, "unknown option '--decimal'"},
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "quintarel: " + c.err + " (see quintarel --help)\n");
    }
    EXPECT_EQ(runWords({"decode", "--transparent", "a.txt"}, messages::Language::Japanese).err,
              "quintarel: --transparent は .png の画像でのみ使えます (quintarel --help を参照)\n");
}

// The real program reads standard input for "-".
TEST_F(DecodeCommandTest, StandardInput) {
    // CRLF line ends and lower-case hex are accepted.
    writeFile(dir.file("in.txt"), "Data 2,1\r\nData 801ffc00\r\n");
    const std::string command = std::string(QUINTAREL_CLI_PATH) + " decode -o '" +
                                dir.file("out.bmp") + "' - <'" + dir.file("in.txt") + "' 2>'" +
                                dir.file("stderr") + "'";
    // std::system returns a raw wait status, and WEXITSTATUS from sys/wait.h extracts the exit
    // code.
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(dir.file("stderr")), "");
    expectSamePixels(load(dir.file("out.bmp")), bitmapFromRows({{rgb(0xF80000), rgb(0x0000F8)}}));
}

}  // namespace
}  // namespace quintarel::cli
