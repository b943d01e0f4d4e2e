/*
 * Tests encodeBmp24 in three ways: pictures of several widths go through decodeBmp and must come
 * back pixel for pixel; a 2x2 picture's header fields and first stored row are checked byte by
 * byte; and pictures that hold no bitmap must be refused with NotABitmap.
 */
#include "bmp_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "bmp_reader.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "messages.h"

namespace quintarel {
namespace {

using testing::rgb;

// Reads a little-endian 32-bit field. The top byte is widened to uint32 before its shift, so a
// byte of 0x80 or more is not shifted into the sign bit of an int.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

TEST(BmpWriter, EveryPixelRoundTripsAtEveryRowPadding) {
    // Widths 1 to 4 give each of the four padding lengths.
    for (std::int32_t width : {1, 2, 3, 4, 5, 33}) {
        SCOPED_TRACE(width);
        const WorkingPicture original = testing::noiseBitmap(width, 7);
        const WorkingPicture back = decodeBmp(encodeBmp24(original));
        ASSERT_EQ(back.width(), width);
        ASSERT_EQ(back.height(), 7);
        EXPECT_TRUE(
            std::equal(original.pixelData(), original.pixelData() + width * 7, back.pixelData()));
    }
}

TEST(BmpWriter, WritesUncompressedBottomUp24BitWithA40ByteHeader) {
    const WorkingPicture picture =
        testing::bitmapFromRows({{rgb(0x010203), rgb(0x040506)}, {rgb(0xAABBCC), rgb(0xDDEEFF)}});
    const std::vector<std::uint8_t> file = encodeBmp24(picture);
    // 54 is a 14-byte file header plus the 40-byte info header; each 2-pixel row is 6 bytes,
    // padded to 8.
    ASSERT_EQ(file.size(), 54u + 2 * 8);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32At(file, 2), file.size());
    EXPECT_EQ(u32At(file, 10), 54u);
    EXPECT_EQ(u32At(file, 14), 40u);
    EXPECT_EQ(u32At(file, 18), 2u);
    EXPECT_EQ(u32At(file, 22), 2u);  // positive: bottom-up
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(u32At(file, 30), 0u);  // uncompressed
    // The bottom row comes first, each pixel blue, green, red, the row padded with zeros.
    const std::vector<std::uint8_t> firstRow(file.begin() + 54, file.begin() + 62);
    EXPECT_EQ(firstRow, (std::vector<std::uint8_t>{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0, 0}));
}

TEST(BmpWriter, RefusesPicturesWithoutABitmap) {
    // An empty picture, an icon and a metafile each have no bitmap to encode, so each must throw
    // NotABitmap.
    for (const WorkingPicture& picture : {WorkingPicture(), WorkingPicture::icon(16, 16, {}),
                                          WorkingPicture::metafile(16, 16, {})}) {
        EXPECT_THROW_MSG(encodeBmp24(picture), PlatformError, messages::NotABitmap);
    }
}

}  // namespace
}  // namespace quintarel
