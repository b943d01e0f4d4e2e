// Real files of known content: the copies in tests/data always, and the whole
// suite beside the project when it is there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "messages.h"

namespace quintarel {
namespace {

using testing::rgb;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Reads the whole file as bytes; a path that cannot be opened gives an empty vector, with no error
// raised here.
Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes a copy kept under the folder that QUINTAREL_PICTURE_DATA names.
WorkingPicture dataFile(const std::string& name) {
    return decodeBmp(fileBytes(fs::path(QUINTAREL_PICTURE_DATA) / name));
}

// Sizes are compared first, so std::equal reads width*height elements of b only when b has that
// many; the product is taken in size_t.
bool samePixels(const WorkingPicture& a, const WorkingPicture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixelData(), a.pixelData() + std::size_t(a.width()) * a.height(),
                      b.pixelData());
}

struct KnownPixel {
    std::int32_t column, row;
    PixelColour colour;
};

TEST(BmpSuiteCopies, KnownPixelsOfEachDepth) {
    // Values read by hand from the files' bytes.
    const std::vector<std::pair<std::string, std::vector<KnownPixel>>> files = {
        {"rgb24.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x60607E)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x355252)}}},
        {"pal8.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x665566)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x335566)}}},
        {"pal4.bmp",
         {{0, 0, rgb(0xFF0000)},
          {126, 63, rgb(0x000000)},
          {64, 32, rgb(0xFFFFFF)},
          {10, 50, rgb(0x0080FF)}}},
    };
    for (const auto& [name, known] : files) {
        // SCOPED_TRACE adds the file's name to every failure inside this pass of the loop.
        SCOPED_TRACE(name);
        const WorkingPicture picture = dataFile(name);
        // The ASSERTs stop the test at the first copy of another size, before readPixel is asked
        // for points it may not hold.
        ASSERT_EQ(picture.width(), 127);
        ASSERT_EQ(picture.height(), 64);
        for (const KnownPixel& k : known) EXPECT_EQ(picture.readPixel(k.column, k.row), k.colour);
    }
}

TEST(BmpSuiteCopies, RunLengthFilesMatchTheirUncompressedTwins) {
    // Each RLE file must decode to the same pixels as the uncompressed file of the same depth.
    EXPECT_TRUE(samePixels(dataFile("pal8rle.bmp"), dataFile("pal8.bmp")));
    EXPECT_TRUE(samePixels(dataFile("pal4rle.bmp"), dataFile("pal4.bmp")));
}

// The whole suite, when a checkout has it beside the project.
class BmpSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test of this fixture is skipped, not failed, when the suite's folder is absent.
        if (!fs::is_directory(root)) GTEST_SKIP() << "no BMP suite at " << root;
    }
    std::vector<fs::path> files(const char* folder) const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(root / folder)) out.push_back(entry.path());
        // directory_iterator gives no set order, so sorting makes the files run, and fail, in the
        // same order each time.
        std::sort(out.begin(), out.end());
        return out;
    }
    const fs::path root = QUINTAREL_BMPSUITE;
};

TEST_F(BmpSuite, EveryGoodFileLoadsAndTwinsAgree) {
    // The references are decoded outside any ASSERT, so one that throws fails the whole test
    // before the loop starts.
    const WorkingPicture pal8 = decodeBmp(fileBytes(root / "g/pal8.bmp"));
    const WorkingPicture rgb24 = decodeBmp(fileBytes(root / "g/rgb24.bmp"));
    const WorkingPicture rgb16 = decodeBmp(fileBytes(root / "g/rgb16.bmp"));
    const WorkingPicture rgb565 = decodeBmp(fileBytes(root / "g/rgb16-565.bmp"));
    // Files that store the same picture at the same depth in another layout.
    const std::vector<std::pair<const WorkingPicture*, std::set<std::string>>> twins = {
        {&pal8,
         {"pal8-0.bmp", "pal8os2.bmp", "pal8rle.bmp", "pal8topdown.bmp", "pal8v4.bmp",
          "pal8v5.bmp"}},
        {&rgb24, {"rgb24pal.bmp", "rgb32.bmp", "rgb32bf.bmp", "rgb32bfdef.bmp"}},
        {&rgb16, {"rgb16bfdef.bmp"}},
        {&rgb565, {"rgb16-565pal.bmp"}},
    };
    for (const fs::path& path : files("g")) {
        SCOPED_TRACE(path.string());
        WorkingPicture picture;
        // ASSERT_NO_THROW ends the test at the first good file that fails to load; a file in none
        // of the sets below only has to load.
        ASSERT_NO_THROW(picture = decodeBmp(fileBytes(path)));
        for (const auto& [reference, names] : twins) {
            // Twins are matched by file name alone, so the sets list names without the folder.
            if (names.count(path.filename().string())) {
                EXPECT_TRUE(samePixels(picture, *reference));
            }
        }
    }
}

TEST_F(BmpSuite, QuestionableAndBadFilesFailCleanlyOrLoadTheSameTwice) {
    const std::set<std::string_view> loadMessages = {messages::StreamReadError,
                                                     messages::InvalidBitmap};
    for (const char* folder : {"q", "b"}) {
        for (const fs::path& path : files(folder)) {
            SCOPED_TRACE(path.string());
            const Bytes bytes = fileBytes(path);
            // A questionable or bad file may load, and then must give the same pixels on a second
            // decode, or throw PlatformError with one of the two messages the windows show; any
            // other exception escapes and fails the test.
            try {
                const WorkingPicture first = decodeBmp(bytes);
                EXPECT_TRUE(samePixels(first, decodeBmp(bytes)));
            } catch (const PlatformError& e) {
                // The message is matched against the Japanese texts, since each Text converts to
                // its ja string.
                EXPECT_TRUE(loadMessages.count(e.message())) << e.message();
            }
        }
    }
}

TEST_F(BmpSuite, BadFilesThatMustFail) {
    // Each of these must throw PlatformError with exactly this message: the file cut short gives
    // StreamReadError and the rest InvalidBitmap, four of them taken from the folder q.
    const std::vector<std::pair<std::string, std::string_view>> expected = {
        {"b/shortfile.bmp", messages::StreamReadError},
        {"b/reallybig.bmp", messages::InvalidBitmap},
        {"b/badheadersize.bmp", messages::InvalidBitmap},
        {"b/badplanes.bmp", messages::InvalidBitmap},
        {"b/badbitcount.bmp", messages::InvalidBitmap},
        {"b/badwidth.bmp", messages::InvalidBitmap},
        {"b/rletopdown.bmp", messages::InvalidBitmap},
        {"b/rgb16-880.bmp", messages::InvalidBitmap},
        {"b/badrle.bmp", messages::InvalidBitmap},
        {"b/badrle4.bmp", messages::InvalidBitmap},
        {"q/rgb24jpeg.bmp", messages::InvalidBitmap},
        {"q/rgb24png.bmp", messages::InvalidBitmap},
        {"q/rgb24rle24.bmp", messages::InvalidBitmap},
        {"q/pal1huffmsb.bmp", messages::InvalidBitmap},
    };
    for (const auto& [name, message] : expected) {
        SCOPED_TRACE(name);
        EXPECT_THROW_MSG(decodeBmp(fileBytes(root / name)), PlatformError, message);
    }
}

}  // namespace
}  // namespace quintarel
