/*
 * Tests picture_input. readPictureStream must tell BMP, PNG, GIF and Netpbm apart by their first
 * bytes. loadAnyPicture chooses a reader by extension and gives its messages for missing and
 * unsupported files. openPictureFrames yields GIF frames, and bitmap alpha is checked under each
 * TransparentAs rule. Pictures are built in memory by the test writers and saved in a TempDir.
 */
#include "picture_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "bmp_builder.h"
#include "bmp_writer.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "png_writer.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(PictureInput, AStreamIsToldByItsFirstBytes) {
    const WorkingPicture original = bitmapFromRows({{Red, Green}, {Blue, White}});
    // The same stream call takes the bitmap bytes and the PNG bytes; nothing but their first bytes
    // tells them apart.
    for (const auto& bytes : {encodeBmp24(original), encodePng(original)}) {
        std::istringstream in(asText(bytes));
        const WorkingPicture picture = readPictureStream(in, TransparentAs::Stored);
        EXPECT_EQ(picture.readPixel(0, 0), Red);
        EXPECT_EQ(picture.readPixel(1, 1), White);
    }
    // An empty stream, the first byte of a bitmap's signature and seven of PNG's eight signature
    // bytes all give the unknown-kind message, not a decoder's own error.
    for (const std::string junk : {"", "B", "\x89PNG\r\n\x1a"}) {
        std::istringstream in(junk);
        try {
            readPictureStream(in, TransparentAs::Stored);
            // This is reached only when no exception came; the junk string names the case that
            // failed.
            ADD_FAILURE() << junk;
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(messages::Language::English),
                      "unknown kind of picture (not BMP, PNG, GIF or Netpbm)");
        }
    }
}

TEST(PictureInput, PngFilesByExtensionAndTheRestAsTheWindowsLoadThem) {
    TempDir dir;
    const WorkingPicture original = bitmapFromRows({{Red, Green}});
    writeFile(dir.file("a.PNG"), encodePng(original));
    writeFile(dir.file("a.bmp"), encodeBmp24(original));
    EXPECT_EQ(loadAnyPicture(dir.file("a.PNG")).readPixel(1, 0), Green);
    EXPECT_EQ(loadAnyPicture(dir.file("a.bmp")).readPixel(1, 0), Green);
    const auto failure = [](const std::string& name) {
        return testing::thrownMessage([&] { loadAnyPicture(name); }).value_or("no failure");
    };
    // The missing name and a name that is only ".png" both give the not-found message. A bare
    // extension is therefore still looked up as a file.
    EXPECT_EQ(failure(dir.file("missing.png")),
              "ﾌｧｲﾙ " + dir.file("missing.png") + " は開けません (見つかりません)");
    EXPECT_EQ(failure(dir.path().string() + "/.png"),
              "ﾌｧｲﾙ " + dir.path().string() + "/.png は開けません (見つかりません)");
    // a.jpg was never written, so this message comes from the extension alone, before any file is
    // opened.
    EXPECT_EQ(failure(dir.file("a.jpg")), "拡張子 .jpg の画像形式は処理できません");
}

TEST(PictureInput, NetpbmByExtensionOrFirstBytesWhicheverKindItHolds) {
    TempDir dir;
    const std::string ppm("P6\n2 1\n255\n\xFF\x00\x00\x00\xFF\x00", 17);
    const std::string pgm("P2 2 1 255\n0 255\n");
    // a.ppm and a.PNM hold the raw colour picture and b.pgm the plain grey one, so the second
    // pixel is green or white.
    for (const char* name : {"a.ppm", "a.PNM", "b.pgm"}) {
        writeFile(dir.file(name), name[0] == 'a' ? ppm : pgm);
        const WorkingPicture picture = loadAnyPicture(dir.file(name));
        EXPECT_EQ(picture.readPixel(1, 0), name[0] == 'a' ? Green : White) << name;
    }
    // The extension picks Netpbm and the first bytes pick which of its kinds it is, so PGM inside
    // a .ppm is read as grey.
    writeFile(dir.file("grey.ppm"), pgm);  // a .ppm that holds PGM is read too
    EXPECT_EQ(loadAnyPicture(dir.file("grey.ppm")).readPixel(0, 0), Black);
    std::istringstream in(ppm);
    EXPECT_EQ(readPictureStream(in, TransparentAs::Stored).readPixel(0, 0), Red);
}

TEST(PictureInput, GifFilesAndStreamsGiveTheFirstFrameAndFilesTheirFrames) {
    TempDir dir;
    // A 1 x 1 GIF of one white pixel (index 1 of black and white).
    const std::string gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4C\x01\x00;",
        35);
    writeFile(dir.file("a.GIF"), gif);
    EXPECT_EQ(loadAnyPicture(dir.file("a.GIF")).readPixel(0, 0), White);
    std::istringstream in(gif);
    EXPECT_EQ(readPictureStream(in, TransparentAs::Stored).readPixel(0, 0), White);
    // Only a file gives frames. The PNG below gives none, and neither does the name "-".
    const auto frames = openPictureFrames(dir.file("a.GIF"));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->width(), 1);
    writeFile(dir.file("a.png"), encodePng(bitmapFromRows({{Red}})));
    EXPECT_EQ(openPictureFrames(dir.file("a.png")), nullptr);
    EXPECT_EQ(openPictureFrames("-"), nullptr);
}

// A V5 bitmap whose first pixel is red under alpha 0, its second opaque green.
std::vector<std::uint8_t> bitmapWithAlpha() {
    BmpFields f;
    f.headerSize = 124;
    f.width = 2;
    f.bitCount = 32;
    f.compression = 3;
    f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    f.pixels = packRows({{0x00FF0000, 0xFF00FF00}}, 32);
    return buildBmp(f);
}

TEST(PictureInput, BitmapAlphaIsReadFromFilesAndStreams) {
    TempDir dir;
    writeFile(dir.file("a.BMP"), bitmapWithAlpha());
    // Stored keeps the colour under zero alpha, while White and Black replace it. The opaque green
    // pixel is the same under every rule.
    EXPECT_EQ(loadAnyPicture(dir.file("a.BMP")).readPixel(0, 0), Red);
    EXPECT_EQ(loadAnyPicture(dir.file("a.BMP"), TransparentAs::White).readPixel(0, 0), White);
    EXPECT_EQ(loadAnyPicture(dir.file("a.BMP"), TransparentAs::Black).readPixel(1, 0), Green);
    for (const auto& [as, expected] :
         {std::pair{TransparentAs::Stored, Red}, std::pair{TransparentAs::Black, Black}}) {
        std::istringstream in(asText(bitmapWithAlpha()));
        EXPECT_EQ(readPictureStream(in, as).readPixel(0, 0), expected);
    }
}

}  // namespace
}  // namespace quintarel
