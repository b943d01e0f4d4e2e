/*
 * Tests the palette formats through paletteText and readPalette on string streams, with colours
 * built by the fixtures' rgb helper. The tests check the exact text each format writes and that
 * reading it back returns the same list; that hand-written files with comments, names, blank
 * lines, a byte order mark and every line ending read as red then black; that each malformed file
 * throws the English message naming its line, plus one Japanese message; and the choice of format
 * by extension.
 */
#include "palette_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "expect_throw_message.h"
#include "fixtures.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Red appears twice, so the round trip shows that repeats are kept and not merged.
const std::vector<PixelColour> Colours = {rgb(0xF80000), rgb(0x000000), rgb(0x0A0B0C),
                                          rgb(0xFFFFFF), rgb(0xF80000)};

TEST(PaletteFile, EachFormatAsWrittenAndReadBack) {
    // GIMP columns are padded to three places, so 10, 11, 12 becomes " 10  11  12".
    EXPECT_EQ(paletteText(PaletteFormat::Gimp, Colours, "sprite"),
              "GIMP Palette\nName: sprite\nColumns: 16\n#\n"
              "248   0   0\tslot 1\n  0   0   0\tslot 2\n 10  11  12\tslot 3\n"
              "255 255 255\tslot 4\n248   0   0\tslot 5\n");
    // JASC lines end in CR LF, and the third line holds the count, 5.
    EXPECT_EQ(
        paletteText(PaletteFormat::Jasc, Colours, "sprite"),
        "JASC-PAL\r\n0100\r\n5\r\n248 0 0\r\n0 0 0\r\n10 11 12\r\n255 255 255\r\n248 0 0\r\n");
    EXPECT_EQ(paletteText(PaletteFormat::Hex, Colours, "sprite"),
              "F80000\n000000\n0A0B0C\nFFFFFF\nF80000\n");
    for (const auto format : {PaletteFormat::Gimp, PaletteFormat::Jasc, PaletteFormat::Hex}) {
        std::istringstream in(paletteText(format, Colours, "x"));
        EXPECT_EQ(readPalette(format, in), Colours);  // duplicates and order kept
    }
}

TEST(PaletteFile, HandWrittenFilesReadAsMeant) {
    struct Case {
        PaletteFormat format;
        std::string text;
    };
    // The GIMP cases name the red entry "Red", which is dropped on reading; only black named
    // "clear" changes a colour.
    const Case cases[] = {
        {PaletteFormat::Gimp,
         "GIMP Palette\r\nName: Mine\r\n# a comment\r\n\r\n248 0 0 Red\r\n  0\t0 0\r\n"},
        {PaletteFormat::Jasc, "JASC-PAL\n0100\n2\n248 0 0\n0 0 0\n\n"},
        {PaletteFormat::Hex, "#f80000\n\n  000000  \n"},
        // A byte order mark, and lines ended by a CR alone or CR LF.
        {PaletteFormat::Gimp, "\xEF\xBB\xBFGIMP Palette\n248 0 0 Red\n0 0 0\n"},
        {PaletteFormat::Jasc, "\xEF\xBB\xBFJASC-PAL\r\n0100\r\n2\r\n248 0 0\r\n0 0 0\r\n"},
        {PaletteFormat::Hex, "\xEF\xBB\xBF#f80000\n000000"},
        {PaletteFormat::Gimp, "GIMP Palette\rName: Mine\r\r248 0 0 Red\r0 0 0\r"},
        {PaletteFormat::Jasc, "JASC-PAL\r0100\r2\r248 0 0\r0 0 0"},
        {PaletteFormat::Hex, "f80000\r\r000000\r\n"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(readPalette(c.format, in), (std::vector<PixelColour>{rgb(0xF80000), Black}))
            << c.text;
    }
}

TEST(PaletteFile, MalformedFilesNameTheirLine) {
    std::string many = "GIMP Palette\n";
    for (int i = 0; i < 65537; ++i) many += "1 2 3\n";
    struct Case {
        PaletteFormat format;
        std::string text;
        std::string english;
    };
    const Case cases[] = {
        {PaletteFormat::Gimp, "GIMP palette\n1 2 3\n", "line 1: not the palette file's heading"},
        {PaletteFormat::Gimp, "GIMP Palette\n1 2 3\n1 2 256\n", "line 3: not a colour"},
        {PaletteFormat::Gimp, "GIMP Palette\n1 2\n", "line 2: not a colour"},
        {PaletteFormat::Gimp, "GIMP Palette\n1 2 3x\n", "line 2: not a colour"},
        {PaletteFormat::Gimp, "GIMP Palette\n-1 2 3\n", "line 2: not a colour"},
        {PaletteFormat::Gimp, many, "line 65538: more than 65536 colours"},
        {PaletteFormat::Gimp, "GIMP Palette\n# none\n", "the palette file holds no colours"},
        {PaletteFormat::Jasc, "JASC-PAL\n0200\n1\n1 2 3\n",
         "line 2: not the palette file's heading"},
        {PaletteFormat::Jasc, "JASC-PAL\n0100\n2\n1 2 3\n",
         "line 4: the number of colours differs from the heading"},
        {PaletteFormat::Jasc, "JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n",
         "line 5: the number of colours differs from the heading"},
        {PaletteFormat::Jasc, "JASC-PAL\n0100\n1\n1 2 3 name\n", "line 4: not a colour"},
        {PaletteFormat::Jasc, "JASC-PAL\n0100\n65537\n", "line 3: more than 65536 colours"},
        {PaletteFormat::Hex, "FF0000\nFF00\n", "line 2: not a colour"},
        {PaletteFormat::Hex, "FF0000\nGG0000\n", "line 2: not a colour"},
        {PaletteFormat::Hex, "FF0000 00FF00\n", "line 1: not a colour"},
        {PaletteFormat::Hex, std::string(5000, 'F'), "line 1: not a colour"},
        // CR alone ends a line as LF does: the wrong line is still named.
        {PaletteFormat::Gimp, "GIMP Palette\r1 2 3\r\r1 2\r", "line 4: not a colour"},
        {PaletteFormat::Hex, "FF0000\r\nFF00\r\n", "line 2: not a colour"},
        // An empty file (a byte order mark alone too) has no line to name.
        {PaletteFormat::Gimp, "", "the palette file holds no colours"},
        {PaletteFormat::Jasc, "", "the palette file holds no colours"},
        {PaletteFormat::Hex, "", "the palette file holds no colours"},
        {PaletteFormat::Gimp, "\xEF\xBB\xBF", "the palette file holds no colours"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        try {
            readPalette(c.format, in);
            // Reaching here means nothing was thrown, which fails the case; the text is streamed
            // to show which one.
            ADD_FAILURE() << c.text;
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.message(messages::Language::English), c.english) << c.text;
        }
    }
    // The Japanese form of the short-colour fault, matched through EXPECT_THROW_MSG.
    std::istringstream in("GIMP Palette\n1 2\n");
    EXPECT_THROW_MSG(readPalette(PaletteFormat::Gimp, in), PlatformError,
                     "2 行目: 色として読めません");
}

TEST(PaletteFile, FormatByExtension) {
    EXPECT_EQ(paletteFormatFor("a/b.GPL"), PaletteFormat::Gimp);
    EXPECT_EQ(paletteFormatFor("b.pal"), PaletteFormat::Jasc);
    EXPECT_EQ(paletteFormatFor("b.Hex"), PaletteFormat::Hex);
    EXPECT_EQ(paletteFormatFor("b.bmp"), std::nullopt);
    // A name that is only "gpl" has no extension, so it is no palette file; case does not matter
    // for the others.
    EXPECT_EQ(paletteFormatFor("gpl"), std::nullopt);
}

}  // namespace
}  // namespace quintarel
