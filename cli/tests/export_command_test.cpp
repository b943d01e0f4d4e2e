// quintarel export: the pixels written back as a bitmap or a PNG, reduced.

#include <gtest/gtest.h>

#include <cstdint>

#include "command_test.h"
#include "fixtures.h"
#include "picture_loader.h"
#include "png_reader.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

TEST_F(CommandsTest, ExportRoundTripsThePixels) {
    // Width 13 is not a multiple of 8, so export does not impose the sprite width rule; every
    // pixel must come back exactly.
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

TEST_F(CommandsTest, ExportWritesPngByTheOutputsExtension) {
    const auto original = noiseBitmap(9, 4);
    const auto path = picture("noise.bmp", original);
    // The upper-case .PNG extension alone makes the output a PNG.
    EXPECT_EQ(runWords({"export", path, "-o", dir.file("copy.PNG")}).status, 0);
    const auto bytes = readFile(dir.file("copy.PNG"));
    const WorkingPicture copy =
        decodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(copy.readPixel(column, row), original.readPixel(column, row));
}

TEST_F(IndexedCommandTest, ExportWritesTheReducedPicture) {
    const auto path = picture("red.bmp", filledBitmap(2, 1, Red));
    // The file holds the pixels after reduction to 4096 colours, not the original red.
    EXPECT_EQ(runWords({"export", "--reduce", "4096", path, "-o", dir.file("out.bmp")}).status, 0);
    WorkingPicture reduced;
    loadPicture(reduced, dir.file("out.bmp"));
    EXPECT_EQ(reduced.readPixel(0, 0), rgb(0xFF0F0F));
}

}  // namespace
}  // namespace quintarel::cli
