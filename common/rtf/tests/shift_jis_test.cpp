/*
 * Checks that shiftJisLength, given UTF-8, counts one byte for ASCII and half-width katakana and
 * two for other characters: 3 wide letters, 1 space and 4 kana give 6 + 1 + 8 = 15.
 */
#include "shift_jis.h"

#include <gtest/gtest.h>

namespace quintarel {
namespace {

TEST(ShiftJisLength, OneByteForAsciiAndHalfWidthKatakana) {
    EXPECT_EQ(shiftJisLength(""), 0u);
    EXPECT_EQ(shiftJisLength("a.rtf"), 5u);
    EXPECT_EQ(shiftJisLength("ﾌｧｲﾙ"), 4u);
    EXPECT_EQ(shiftJisLength("ＭＳ Ｐゴシック"), 15u);
    EXPECT_EQ(shiftJisLength("絵.rtf"), 6u);
}

}  // namespace
}  // namespace quintarel
