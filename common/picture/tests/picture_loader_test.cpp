/*
 * Tests loadPicture against files written into a temporary directory. The four extensions choose a
 * bitmap, icon or metafile reader, and the bytes of a bitmap are decoded. Icon and metafile bytes
 * are kept as they are. Each kind of failure gives its own message. The extension is checked
 * before the file is opened and the file before its contents, and a failed load leaves the picture
 * it was given untouched. decodePicture is also tested on bytes in memory, without a file.
 */
#include "picture_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "messages.h"

namespace quintarel {
namespace {

using testing::TempDir;

// Turns success and failure into one string: the thrown message, or "(loaded)" when nothing was
// thrown, so one comparison checks either outcome.
std::string loadMessage(WorkingPicture& picture, const std::string& fileName) {
    return testing::thrownMessage([&] { loadPicture(picture, fileName); }).value_or("(loaded)");
}

// The smallest icon: one 1 x 1 DIB image.
std::vector<std::uint8_t> tinyIcon() {
    std::vector<std::uint8_t> b = {0, 0,  1, 0,  1, 0, 1, 1,  0, 0, 1,
                                   0, 32, 0, 44, 0, 0, 0, 22, 0, 0, 0};
    const std::vector<std::uint8_t> dib = {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0};
    b.insert(b.end(), dib.begin(), dib.end());
    // resize pads the vector with zero bytes up to its full length.
    b.resize(22 + 44);
    return b;
}

// A metafile without a placeable header and with no records but the end one.
std::vector<std::uint8_t> tinyWmf() {
    return {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
}

// Only bmp, ico, emf and wmf are known here, in any case. gif, which the format table lists, still
// gives nullopt.
TEST(KindForExtension, TheFourExtensionsInAnyCase) {
    EXPECT_EQ(kindForExtension("bmp"), PictureKind::Bitmap);
    EXPECT_EQ(kindForExtension("BmP"), PictureKind::Bitmap);
    EXPECT_EQ(kindForExtension("ICO"), PictureKind::Icon);
    EXPECT_EQ(kindForExtension("emf"), PictureKind::Metafile);
    EXPECT_EQ(kindForExtension("WMF"), PictureKind::Metafile);
    for (const char* other : {"", "gif", "bm", "bmpx", "dib", "jpeg"})
        EXPECT_EQ(kindForExtension(other), std::nullopt);
}

// Each test gets its own temporary directory. bitmapFile writes a picture there as a 24-bit BMP
// and returns the path.
class LoadPicture : public ::testing::Test {
  protected:
    std::string bitmapFile(const std::string& name, const WorkingPicture& picture) {
        std::string path = dir.file(name);
        testing::writeFile(path, encodeBmp24(picture));
        return path;
    }
    TempDir dir;
};

TEST_F(LoadPicture, BitmapKeepsSizeAndPixels) {
    // Larger than the view's first size: the whole picture still counts.
    const WorkingPicture original = testing::noiseBitmap(400, 300);
    WorkingPicture picture;
    loadPicture(picture, bitmapFile("big.bmp", original));
    ASSERT_EQ(picture.kind(), PictureKind::Bitmap);
    EXPECT_EQ(takeSize(picture).PictureWidth, 400);
    EXPECT_EQ(takeSize(picture).PictureHeight, 300);
    // The std::size_t literal makes 400 * 300 a size_t product, and every one of the 120000 pixels
    // is compared.
    EXPECT_TRUE(std::equal(original.pixelData(), original.pixelData() + std::size_t{400} * 300,
                           picture.pixelData()));
}

TEST_F(LoadPicture, CapitalExtensionsLoadLikeSmallOnes) {
    for (const char* name : {"a.bmp", "b.BMP", "c.Bmp"}) {
        WorkingPicture picture;
        loadPicture(picture, bitmapFile(name, testing::filledBitmap(16, 16, testing::Red)));
        EXPECT_EQ(picture.width(), 16) << name;
        EXPECT_EQ(picture.height(), 16) << name;
        EXPECT_EQ(picture.readPixel(15, 15), testing::Red) << name;
    }
}

// One picture object is loaded twice: the metafile replaces the icon, and each time fileBytes
// equals the file byte for byte.
TEST_F(LoadPicture, IconsAndMetafilesKeepTheirBytes) {
    testing::writeFile(dir.file("i.ICO"), tinyIcon());
    testing::writeFile(dir.file("m.wmf"), tinyWmf());
    WorkingPicture picture;
    loadPicture(picture, dir.file("i.ICO"));
    EXPECT_EQ(picture.kind(), PictureKind::Icon);
    EXPECT_EQ(picture.width(), 1);
    EXPECT_EQ(picture.fileBytes(), tinyIcon());
    loadPicture(picture, dir.file("m.wmf"));
    EXPECT_EQ(picture.kind(), PictureKind::Metafile);
    EXPECT_EQ(picture.fileBytes(), tinyWmf());
}

TEST_F(LoadPicture, FailuresGiveTheirMessages) {
    const std::string bmpBytes =
        testing::readFile(bitmapFile("real.bmp", testing::filledBitmap(2, 2, 0)));
    testing::writeFile(dir.file("renamed.ico"), bmpBytes);
    testing::writeFile(dir.file("renamed.emf"), bmpBytes);
    testing::writeFile(dir.file("cut.bmp"),
                       bmpBytes.substr(0, bmpBytes.size() - 3));  // 2 bytes are padding
    // The reader is chosen by the extension, not by the contents: icon bytes named .bmp fail as a
    // bitmap, and BMP bytes named .ico or .emf fail as an icon or a metafile.
    testing::writeFile(dir.file("icon.bmp"), tinyIcon());
    // A directory with a .bmp name passes the extension check and then fails to open as a file.
    std::filesystem::create_directory(dir.file("folder.bmp"));
    const std::string missing = dir.file("missing.bmp");
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The extension is checked before the file is opened: none of these exist.
        {dir.file("x.gif"), "拡張子 .gif の画像形式は処理できません"},
        {dir.file("x.GIF"), "拡張子 .GIF の画像形式は処理できません"},
        {dir.file("noextension"), "拡張子 . の画像形式は処理できません"},
        {dir.file("dotted.dir/noextension"), "拡張子 . の画像形式は処理できません"},
        {missing, messages::format(messages::CannotOpen, missing)},
        {dir.file("folder.bmp"), messages::format(messages::CannotOpen, dir.file("folder.bmp"))},
        {dir.file("cut.bmp"), std::string(messages::StreamReadError)},
        {dir.file("icon.bmp"), std::string(messages::InvalidBitmap)},
        {dir.file("renamed.ico"), std::string(messages::InvalidIcon)},
        {dir.file("renamed.emf"), std::string(messages::InvalidMetafile)},
    };
    for (const auto& [name, message] : cases) {
        WorkingPicture picture;
        EXPECT_EQ(loadMessage(picture, name), message) << name;
    }
}

TEST_F(LoadPicture, UnreadableFileCannotBeOpened) {
    // A name under a regular file cannot be opened by anyone, root included.
    const std::string plain = bitmapFile("plain.bmp", testing::filledBitmap(1, 1, 0));
    std::vector<std::string> paths = {plain + "/inside.bmp"};
    // A file without permissions, where they bind this user (not root).
    const std::string locked = bitmapFile("locked.bmp", testing::filledBitmap(1, 1, 0));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Whether the permissions bind is tested by trying to open the file, so the case is added only
    // where opening really fails.
    if (!std::ifstream(locked).is_open()) paths.push_back(locked);
    for (const std::string& path : paths) {
        WorkingPicture picture;
        EXPECT_EQ(loadMessage(picture, path), messages::format(messages::CannotOpen, path)) << path;
    }
}

// Three failures at three stages leave the earlier 3 x 1 blue picture as it was: a cut file, a
// missing file, and an extension (.png) that loadPicture does not know.
TEST_F(LoadPicture, FailedLoadKeepsThePreviousPicture) {
    WorkingPicture picture;
    loadPicture(picture, bitmapFile("first.bmp", testing::filledBitmap(3, 1, testing::Blue)));
    const std::string bmpBytes =
        testing::readFile(bitmapFile("second.bmp", testing::filledBitmap(5, 5, 0)));
    // 60 bytes keep the header and cut into the pixel rows.
    testing::writeFile(dir.file("cut.bmp"), bmpBytes.substr(0, 60));
    for (const std::string& bad :
         {dir.file("cut.bmp"), dir.file("missing.bmp"), dir.file("second.png")}) {
        EXPECT_NE(loadMessage(picture, bad), "(loaded)");
        EXPECT_EQ(picture.kind(), PictureKind::Bitmap) << bad;
        EXPECT_EQ(picture.width(), 3) << bad;
        EXPECT_EQ(picture.height(), 1) << bad;
        EXPECT_EQ(picture.readPixel(2, 0), testing::Blue) << bad;
        EXPECT_EQ(picture.readPixel(1, 1), -1) << bad;  // one pixel high: row 1 is outside
    }
}

// Only the header and the pixel data are read: files far longer than any
// picture (sparse here, so they cost no disk) load, or fail, by their header.
TEST_F(LoadPicture, LongFilesAreJudgedByTheirHeaderAlone) {
    // 2 << 30 is 2147483648 bytes, one more than the largest signed 32-bit value.
    constexpr std::uintmax_t TwoGiB = std::uintmax_t{2} << 30;
    const auto lengthened = [&](const std::string& name, const std::vector<std::uint8_t>& head) {
        std::string path = dir.file(name);
        testing::writeFile(path, head);
        // Extends the file with zero bytes after the written header and pixels.
        std::filesystem::resize_file(path, TwoGiB);
        return path;
    };
    const WorkingPicture small = testing::noiseBitmap(5, 3);
    const std::string padded = lengthened("padded.bmp", encodeBmp24(small));
    // 20000 x 20000 at 24 bits: over the pixel limit.
    std::vector<std::uint8_t> huge = encodeBmp24(testing::filledBitmap(1, 1, 0));
    // Writes 20000 little-endian into the four bytes at 18 and at 22. 20000 is 0x4E20, so the
    // bytes are 0x20, 0x4E, 0, 0.
    for (std::size_t i = 0; i < 4; ++i) {
        huge[18 + i] = static_cast<std::uint8_t>(20000 >> (8 * i));
        huge[22 + i] = static_cast<std::uint8_t>(20000 >> (8 * i));
    }
    const std::string tooBig = lengthened("huge.bmp", huge);
    const std::string icon = lengthened("long.ico", tinyIcon());
    std::vector<std::uint8_t> badIcon = tinyIcon();
    badIcon[2] = 2;  // a cursor
    const std::string cursor = lengthened("cursor.ico", badIcon);
    const std::string metafile = lengthened("long.wmf", tinyWmf());

    WorkingPicture picture;
    loadPicture(picture, padded);
    ASSERT_EQ(picture.width(), 5);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(picture.readPixel(x, y), small.readPixel(x, y));
    // Refused because of the header's size, before any of the two gibibytes of pixels are read.
    EXPECT_EQ(loadMessage(picture, tooBig), messages::InvalidBitmap);
    EXPECT_EQ(loadMessage(picture, cursor), messages::InvalidIcon);
    // Icons and metafiles are kept whole to be drawn: one this long is refused once its
    // header has been found good.
    EXPECT_EQ(loadMessage(picture, icon), messages::InvalidIcon);
    EXPECT_EQ(loadMessage(picture, metafile), messages::InvalidMetafile);
    // After four failed loads the padded 5 x 3 bitmap is still there.
    EXPECT_EQ(picture.width(), 5);
}

// decodePicture takes the kind and the bytes directly. PictureKind::None has no reader and throws
// PlatformError.
TEST(DecodePicture, ChoosesTheReaderByKind) {
    const std::vector<std::uint8_t> bmp = encodeBmp24(testing::filledBitmap(2, 3, testing::Green));
    EXPECT_EQ(decodePicture(PictureKind::Bitmap, bmp).readPixel(1, 2), testing::Green);
    EXPECT_EQ(decodePicture(PictureKind::Icon, tinyIcon()).kind(), PictureKind::Icon);
    EXPECT_EQ(decodePicture(PictureKind::Metafile, tinyWmf()).kind(), PictureKind::Metafile);
    EXPECT_THROW(decodePicture(PictureKind::None, bmp), PlatformError);
}

}  // namespace
}  // namespace quintarel
