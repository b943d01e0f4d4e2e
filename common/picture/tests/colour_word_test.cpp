/*
 * Checks makeColourWord against a table of colours and listing options, and checks that
 * spriteWidthFits demands a width that is a multiple of 8 only when the sprite option is set.
 */
#include "colour_word.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Every case lists in hexadecimal; only the sprite flag and the two transparency flags vary.
ListingOptions options(bool sprite, bool white, bool black) {
    return {.hexadecimal = true,
            .sprite = sprite,
            .whiteTransparent = white,
            .blackTransparent = black};
}

// With the sprite flag, an opaque colour carries the 0x8000 bit (White 0xFFFF against 0x7FFF
// without it) and a matched transparent colour is 0x0000. Without the flag, black and a
// transparent match are both 0x0000.
TEST(ColourWordTest, Table) {
    struct Case {
        PixelColour colour;
        ListingOptions options;
        ColourWord word;
    };
    const Case cases[] = {
        {White, options(true, false, false), 0xFFFF},
        {Black, options(true, false, false), 0x8000},
        {Red, options(true, false, false), 0x801F},
        {Green, options(true, false, false), 0x83E0},
        {Blue, options(true, false, false), 0xFC00},
        {White, options(true, true, false), 0x0000},
        {Black, options(true, true, false), 0x8000},
        {Black, options(true, false, true), 0x0000},
        {White, options(true, false, true), 0xFFFF},
        {White, options(false, false, false), 0x7FFF},
        {Black, options(false, false, false), 0x0000},
        // Transparency can only match with the sprite flag set.
        {White, options(false, true, true), 0x7FFF},
        // Only the top five bits of each channel count.
        {rgb(0x070707), options(true, false, false), 0x8000},
        {rgb(0x08F810), options(true, false, false), 0x8BE1},
        // Outside the picture every channel reads as 255.
        {-1, options(true, false, false), 0xFFFF},
        {-1, options(true, true, false), 0x0000},
    };
    // The colour is printed in hexadecimal on failure so that the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(makeColourWord(c.colour, c.options), c.word) << std::hex << c.colour;
}

// 12 fails as a sprite although it is a multiple of 4. Without the sprite flag, 9 passes.
TEST(SpriteWidth, MultipleOfEightOnlyForSprites) {
    EXPECT_TRUE(spriteWidthFits({8, 1}, options(true, false, false)));
    EXPECT_FALSE(spriteWidthFits({9, 1}, options(true, false, false)));
    EXPECT_FALSE(spriteWidthFits({12, 1}, options(true, false, false)));
    EXPECT_TRUE(spriteWidthFits({9, 1}, options(false, false, false)));
}

}  // namespace
}  // namespace quintarel
