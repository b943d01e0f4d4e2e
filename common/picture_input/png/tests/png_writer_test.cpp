/*
 * Round-trips noise pictures through encodePng and decodePng pixel for pixel, with and without one
 * colour marked transparent. It then checks how a decoding rule treats that colour and compares,
 * as whole strings, the messages encodePng throws for pictures it refuses.
 */
#include "png_writer.h"

#include <gtest/gtest.h>

#include "expect_throw_message.h"
#include "fixtures.h"
#include "png_reader.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Small pictures and those large enough to be compressed fast (a million
// pixels on), with and without a transparent colour.
TEST(PngWriter, EveryPixelReadsBack) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::uint32_t colours;
    };
    // 1024 x 1024 is 1048576 pixels and 1031 x 1021 is 1052651, both past a million; the last case
    // has odd sides.
    for (const Case c : {Case{37, 13, 0}, Case{1024, 1024, 256}, Case{1031, 1021, 0}})
        for (const bool transparent : {false, true}) {
            const WorkingPicture original = noiseBitmap(c.width, c.height, c.colours);
            // The top-left pixel's colour is the one written transparent, so at least one pixel
            // carries it.
            const PixelColour clear = original.readPixel(0, 0);
            const WorkingPicture copy = transparent ? decodePng(encodePng(original, clear))
                                                    : decodePng(encodePng(original));
            ASSERT_EQ(copy.width(), c.width);
            ASSERT_EQ(copy.height(), c.height);
            for (int row = 0; row < c.height; ++row)
                for (int column = 0; column < c.width; ++column)
                    ASSERT_EQ(copy.readPixel(column, row), original.readPixel(column, row))
                        << c.width << " x " << c.height << " at " << column << ", " << row;
        }
}

TEST(PngWriter, OneColourCanBeWrittenTransparent) {
    const WorkingPicture original = bitmapFromRows({{Red, Green, Red}, {Blue, Red, White}});
    const auto file = encodePng(original, Red);
    EXPECT_EQ(decodePng(file).readPixel(1, 1), Red);  // the colour stays under alpha 0
    // Under TransparentAs::Black every Red pixel, at (0, 0), (2, 0) and (1, 1), reads black, while
    // the others keep their colour.
    const WorkingPicture black = decodePng(file, TransparentAs::Black);
    EXPECT_EQ(black.readPixel(0, 0), Black);
    EXPECT_EQ(black.readPixel(2, 0), Black);
    EXPECT_EQ(black.readPixel(1, 1), Black);
    EXPECT_EQ(black.readPixel(1, 0), Green);
    EXPECT_EQ(black.readPixel(2, 1), White);
}

TEST(PngWriter, RefusesWhatPngCannotHold) {
    const auto failure = [](const WorkingPicture& picture) {
        // Returns the message of what encodePng throws, or "no failure" when it returns normally,
        // so a missing throw shows as a mismatch.
        return testing::thrownMessage([&] { encodePng(picture); }).value_or("no failure");
    };
    // An icon holds no bitmap and a 0 x 0 bitmap has no pixels; each is refused with its own
    // message.
    EXPECT_EQ(failure(WorkingPicture::icon(1, 1, {})),
              "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です");
    EXPECT_EQ(failure(WorkingPicture::bitmap(0, 0, std::vector<std::uint32_t>{})),
              "PNG イメージが不正です");
}

}  // namespace
}  // namespace quintarel
