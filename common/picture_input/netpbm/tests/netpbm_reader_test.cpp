/*
 * Tests the Netpbm reader by feeding it whole files written as strings, served through a ReadBytes
 * built over each string. Each case either compares the picture's size and every pixel, in row
 * order, with what is expected, or compares the English text of what reading throws. The cases
 * cover each kind and encoding, the scaling of maxvals other than 255, PAM alpha under different
 * rules, and hostile headers and pixel data.
 */
#include "netpbm_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using namespace std::string_literals;

// The position is shared through a pointer, so every copy of the returned function moves through
// the same text. Once the text is used up, each call returns 0.
ReadBytes fromText(const std::string& text) {
    auto at = std::make_shared<std::size_t>(0);
    return [text, at](std::uint8_t* into, std::size_t size) {
        const std::size_t count = std::min(size, text.size() - *at);
        std::memcpy(into, text.data() + *at, count);
        *at += count;
        return count;
    };
}

WorkingPicture read(const std::string& text, AlphaRule rule = TransparentAs::Stored) {
    return readNetpbm(fromText(text), rule);
}

// Gathers pixels row by row, top to bottom, to match the order of each case's expected list.
std::vector<PixelColour> pixelsOf(const WorkingPicture& picture) {
    std::vector<PixelColour> pixels;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.readPixel(x, y));
    return pixels;
}

// The English text of what reading `text` throws; empty when it reads.
std::string refusal(const std::string& text) {
    try {
        read(text);
    } catch (const PlatformError& e) {
        return std::string(e.message(messages::Language::English));
    }
    return {};
}

// Copies one level into all three channels, so that 0x7F gives 0x7F7F7F.
PixelColour grey(std::uint32_t level) { return rgb(level * 0x010101); }

// For P4, each row is padded to whole bytes. With a width of 10, row 0 is C0 40, which gives the
// bits 1100000001. A set bit is black. In the PAM BLACKANDWHITE case the meaning is reversed, and
// 1 is white.
TEST(NetpbmReader, EveryKindPlainAndRaw) {
    struct Case {
        const char* what;
        std::string file;
        std::int32_t width, height;
        std::vector<PixelColour> pixels;
    };
    // In the maxval 1000 case, 500 is expected to read as 0x80. In the maxval 7 case, 3 is
    // expected to read as 0x6D, and 7 as 0xFF.
    const Case cases[] = {
        {"plain PBM, comments, bits without spaces",
         "P1\n# a comment\n3 2\n010\n1 1 0\n",
         3,
         2,
         {White, Black, White, Black, Black, White}},
        {"raw PBM, rows padded to a byte",
         "P4\n10 2\n"s + "\xC0\x40\x00\x80"s,
         10,
         2,
         {Black, Black, White, White, White, White, White, White, White, Black,  //
          White, White, White, White, White, White, White, White, Black, White}},
        {"plain PGM of maxval 15", "P2 2 1 15 0 15\n", 2, 1, {grey(0), grey(0xFF)}},
        {"raw PGM of maxval 255",
         "P5 3 1 255\n\x00\x7F\xFF"s,
         3,
         1,
         {grey(0), grey(0x7F), grey(0xFF)}},
        {"raw PGM of 16 bits: the high byte",
         "P5 2 1 65535\n\x12\xFF\xFF\x00"s,
         2,
         1,
         {grey(0x12), grey(0xFF)}},
        {"raw PGM of maxval 1000: scaled",
         "P5 2 1 1000\n\x01\xF4\x03\xE8"s,
         2,
         1,
         {grey(0x80), grey(0xFF)}},
        {"plain PPM", "P3\n2 1\n255\n255 0 0  0 0 255\n", 2, 1, {Red, Blue}},
        {"raw PPM", "P6\n2 1\n255\n\x00\xFF\x00\x12\x34\x56"s, 2, 1, {Green, rgb(0x123456)}},
        {"raw PPM of maxval 7", "P6 1 1 7\n\x07\x00\x03"s, 1, 1, {rgb(0xFF006D)}},
        {"PAM of RGB",
         "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n\xFF\x00\x00\x00\x00\xFF"s,
         2,
         1,
         {Red, Blue}},
        {"PAM of black and white: 1 is white",
         "P7\n# note\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nTUPLTYPE BLACKANDWHITE\nENDHDR\n\x01\x00"s,
         2,
         1,
         {White, Black}},
    };
    for (const Case& c : cases) {
        const WorkingPicture picture = read(c.file);
        EXPECT_EQ(picture.width(), c.width) << c.what;
        EXPECT_EQ(picture.height(), c.height) << c.what;
        EXPECT_EQ(pixelsOf(picture), c.pixels) << c.what;
    }
}

// The second pixel is transparent in both files. Its stored colour is kept by default, and the
// Clear and White rules replace it. The grey and alpha file uses 16-bit samples, so 0x8000 reads
// as 0x80.
TEST(NetpbmReader, PamAlphaIsReadAsTheRuleSays) {
    const std::string rgba =
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
        "\xFF\x00\x00\xFF\x00\x00\xFF\x00"s;
    EXPECT_EQ(pixelsOf(read(rgba)), (std::vector<PixelColour>{Red, Blue}));
    EXPECT_EQ(pixelsOf(read(rgba, TransparentAs::Clear)),
              (std::vector<PixelColour>{Red, ClearPixel}));
    const std::string greyAlpha =
        "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\nMAXVAL 65535\nENDHDR\n"
        "\x80\x00\x00\x00\x80\x00\xFF\xFF"s;
    EXPECT_EQ(pixelsOf(read(greyAlpha, TransparentAs::White)),
              (std::vector<PixelColour>{White, grey(0x80)}));
}

// "P6 1 1 255x" is refused because no whitespace follows the maxval. "P1 2 2 0 1 0" is cut short
// because four bits are needed and three are given. In "P1 1 1 2", the 2 counts as a sample above
// the bit maxval of 1.
TEST(NetpbmReader, HostileFilesGetTheirMessageBeforeAnyPixelMemory) {
    const std::string header = "the Netpbm header is invalid";
    const std::string cutShort = "the Netpbm file is cut short";
    const std::string data = "the Netpbm pixel data is invalid (a sample above maxval)";
    const std::pair<std::string, std::string> cases[] = {
        {"P8 1 1 255\n", header},
        {"Q6 1 1 255\n", header},
        {"P6 0 1 255\n", header},
        {"P6 1 1 0\n", header},
        {"P6 1 1 65536\n", header},
        {"P6 1 1 255x", header},
        {"P6 1 1 -3\n", header},
        {"P6 1 99999999999999999 255\n", header},
        {"P6 70000 1 255\n", "the Netpbm picture is too large (70000 x 1)"},
        {"P5 65535 65535 65535\n", "the Netpbm picture is too large (65535 x 65535)"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n", header},
        {"P7\nWIDTH 1\nHEIGHT 1\nMAXVAL 255\nENDHDR\n", header},
        {"P7\nWIDTH 1\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n", header},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n", cutShort},
        {"P6 1", cutShort},
        {"P6 2 2 255\n\x01\x02\x03", cutShort},
        {"P3 1 1 255 1 2", cutShort},
        {"P1 2 2 0 1 0", cutShort},
        {"P", cutShort},
        {"P2 1 1 15 16\n", data},
        {"P5 1 1 100 \x65"s, data},
        {"P5 1 1 1000 \x03\xE9"s, data},
        {"P3 1 1 255 1 x 2\n", data},
        {"P1 1 1 2\n", data},
    };
    for (const auto& [file, message] : cases) {
        EXPECT_EQ(refusal(file), message) << file;
    }
    // Endless comments are refused once the header is longer than any real one.
    EXPECT_EQ(refusal("P6 " + std::string(100000, '#')), header);
    // The header alone accepts a size that would need 16384 × 16384 pixels, since reading it takes
    // no pixel memory. The product is computed in 64 bits.
    const NetpbmHeader big = readNetpbmHeader(fromText("P6 16384 16384 65535\n"));
    EXPECT_EQ(big.width * big.height, std::int64_t{16384} * 16384);
}

}  // namespace
}  // namespace quintarel
