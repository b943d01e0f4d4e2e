/*
 * Checks the BMP decoder against files built in memory. One parameterised table decodes good
 * layouts to exact top-row-first pixels. A second table feeds bad files and checks the thrown
 * message twice: its ja text through messageOf, and the English text through englishOf. Standalone
 * tests cover part-used last bytes, pictures bigger than one read, and alpha rules. Each file
 * starts as BmpFields, passed by value through the small with* helpers, which are then given to
 * buildBmp, while packRows turns per-row values into padded row bytes.
 */
#include "bmp_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "bmp_layout.h"
#include "bmp_writer.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "messages.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using testing::BmpFields;
using testing::buildBmp;
using testing::packRows;
using testing::rgb;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint32_t>>;

// Chosen apart from black, so a pixel left at palette entry 0 by a skipped run-length stretch can
// be told from one that falls back to black when no palette entry exists.
constexpr PixelColour Bg = testing::rgb(0x111111);  // palette entry 0 in the RLE cases
constexpr PixelColour R = testing::Red;
constexpr PixelColour G = testing::Green;
constexpr PixelColour B = testing::Blue;
constexpr PixelColour K = testing::Black;
constexpr PixelColour W = testing::White;

// Walks y from 0 upwards, so the result lists the top row first whatever order the file stored its
// rows in; every expected vector in these tables follows that order.
std::vector<PixelColour> pixelsOf(const WorkingPicture& picture) {
    std::vector<PixelColour> out;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x) out.push_back(picture.readPixel(x, y));
    return out;
}

// Yields the message thrownMessage reports for the failed decode, or "(loaded)" when decoding
// succeeds, so an unexpected success shows as a readable mismatch.
std::string messageOf(const Bytes& file) {
    return testing::thrownMessage([&] { decodeBmp(file); }).value_or("(loaded)");
}

// What quintarel says in English.
std::string englishOf(const Bytes& file) {
    // Only PlatformError is caught; anything else thrown escapes and fails the test, and a decode
    // that succeeds returns "(loaded)" as in messageOf.
    try {
        decodeBmp(file);
    } catch (const PlatformError& e) {
        return e.message(messages::Language::English);
    }
    return "(loaded)";
}

// Sets only size, bit count and pixel bytes; header size, compression, palette, masks and offsets
// keep the BmpFields defaults until a helper or a case overrides them.
BmpFields fields(std::int32_t width, std::int32_t height, std::uint16_t bits, Bytes pixels) {
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = bits;
    f.pixels = std::move(pixels);
    return f;
}

// Takes the fields by value and returns the changed copy, so these helpers nest, as in
// withHeader(withPalette(fields(...), ...), 12).
BmpFields withPalette(BmpFields f, std::vector<std::uint32_t> palette) {
    f.palette = std::move(palette);
    return f;
}

BmpFields withHeader(BmpFields f, std::uint32_t headerSize) {
    f.headerSize = headerSize;
    return f;
}

// Compression and masks are set together; the masks default to none, as for the plain and
// run-length compressions.
BmpFields withCompression(BmpFields f, std::uint32_t compression,
                          std::vector<std::uint32_t> masks = {}) {
    f.compression = compression;
    f.masks = std::move(masks);
    return f;
}

// Entry i repeats i in each colour byte, so 15 gives 0x0F0F0F and 7 gives 0x070707, the values
// FourBitOddWidth expects.
std::vector<std::uint32_t> greyPalette(unsigned n) {
    std::vector<std::uint32_t> p;
    for (unsigned i = 0; i < n; ++i) p.push_back(i * 0x010101u);
    return p;
}

// An RLE file: palette {0x111111, red, green, blue}, 8 or 4 bits.
Bytes rleFile(std::int32_t width, std::int32_t height, unsigned bits, Bytes stream) {
    // The stream goes in as the pixel bytes, so each case spells out its own runs and escapes.
    BmpFields f = fields(width, height, static_cast<std::uint16_t>(bits), std::move(stream));
    // Compression 1 is RLE8 and 2 is RLE4; any bit count other than 8 gets 2.
    f.compression = bits == 8 ? 1 : 2;
    // Indices 0 to 3 therefore read as Bg, R, G and B in the expected pixels.
    f.palette = {0x111111, 0xFF0000, 0x00FF00, 0x0000FF};
    return buildBmp(f);
}

// One decode case: the file, the size it must report, and its pixels listed top row first.
struct LayoutCase {
    std::string name;
    Bytes file;
    std::int32_t width;
    std::int32_t height;
    std::vector<PixelColour> topRowFirst;
};

// Test names show the case name, not the bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class BmpLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Asserts kind and size before comparing pixels, since pixelsOf reads by width and height; a
// second decode of the same bytes must give the same pixels.
TEST_P(BmpLayouts, DecodeToExactPixels) {
    const LayoutCase& c = GetParam();
    const WorkingPicture picture = decodeBmp(c.file);
    ASSERT_EQ(picture.kind(), PictureKind::Bitmap);
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    EXPECT_EQ(pixelsOf(picture), c.topRowFirst);
    EXPECT_EQ(pixelsOf(decodeBmp(c.file)), c.topRowFirst) << "a second decode differs";
}

// packRows takes rows in stored order, so with a positive height its first row is the bottom one:
// in OneBitBottomUp the stored {1, 0, 1} becomes the last three expected pixels W, K, W.
std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    auto add = [&](std::string name, Bytes file, std::int32_t w, std::int32_t h,
                   std::vector<PixelColour> px) {
        cases.push_back({std::move(name), std::move(file), w, h, std::move(px)});
    };

    // Palette-indexed: rows bottom-up unless the height is negative, pixels
    // from each byte's most significant bit, rows padded to 4 bytes.
    add("OneBitBottomUp",
        buildBmp(withPalette(fields(3, 2, 1, packRows({{1, 0, 1}, {0, 1, 1}}, 1)),
                             {0x000000, 0xFFFFFF})),
        3, 2, {K, W, W, W, K, W});
    // Five 2-bit indices fill 10 bits, so the row takes 2 bytes plus 2 of padding; index 3 reads
    // the fourth entry, 0xA0B0C0.
    add("TwoBit",
        buildBmp(withPalette(fields(5, 1, 2, packRows({{3, 2, 1, 0, 3}}, 2)),
                             {0x102030, 0x405060, 0x708090, 0xA0B0C0})),
        5, 1, {rgb(0xA0B0C0), rgb(0x708090), rgb(0x405060), rgb(0x102030), rgb(0xA0B0C0)});
    // Three 4-bit pixels use 12 bits, leaving the low half of the second byte unused.
    add("FourBitOddWidth",
        buildBmp(withPalette(fields(3, 1, 4, packRows({{15, 0, 7}}, 4)), greyPalette(16))), 3, 1,
        {rgb(0x0F0F0F), rgb(0x000000), rgb(0x070707)});
    // Height -2 stores the top row first, so the first packed row {0, 1} reads as R, G on top.
    add("EightBitTopDown",
        buildBmp(withPalette(fields(2, -2, 8, packRows({{0, 1}, {2, 1}}, 8)),
                             {0xFF0000, 0x00FF00, 0x0000FF})),
        2, 2, {R, G, B, G});
    // The palette ends where the pixels start: two entries here, so index 5 and 255 are black.
    add("ShortPaletteIndexBeyondIsBlack",
        buildBmp(withPalette(fields(3, 1, 8, packRows({{1, 5, 255}}, 8)), {0xFFFFFF, 0x00FF00})), 3,
        1, {G, K, K});
    // Three entries are written but coloursUsed is 2, so index 2 falls outside the palette and
    // reads black rather than blue.
    add("ColoursUsedLimitsPalette",
        [] {
            BmpFields f = withPalette(fields(3, 1, 4, packRows({{0, 1, 2}}, 4)),
                                      {0xFF0000, 0x00FF00, 0x0000FF});
            f.coloursUsed = 2;
            return buildBmp(f);
        }(),
        3, 1, {R, G, K});
    add("PixelOffsetHonoured",
        [] {
            BmpFields f = fields(2, 1, 24, packRows({{0x123456, 0xABCDEF}}, 24));
            // 54 is the 14-byte file header plus the 40-byte info header; the pixels start 10
            // bytes later, and the decoder must read them from that offset.
            f.pixelOffset = 54 + 10;
            return buildBmp(f);
        }(),
        2, 1, {rgb(0x123456), rgb(0xABCDEF)});

    // OS/2 headers: the 12-byte one with 3-byte palette entries, the 2.x
    // ones (16 and 64 bytes) with 4-byte entries.
    add("Os2CoreHeader",
        buildBmp(withHeader(
            withPalette(fields(2, 2, 4, packRows({{1, 0}, {0, 1}}, 4)), {0xFF0000, 0x00FF00}), 12)),
        2, 2, {R, G, G, R});
    // A 16-byte OS/2 2.x header with 4-byte palette entries: indices {1, 0} read white, then blue.
    add("Os2Header16",
        buildBmp(withHeader(
            withPalette(fields(2, 1, 8, packRows({{1, 0}}, 8)), {0x0000FF, 0xFFFFFF}), 16)),
        2, 1, {W, B});
    // The 64-byte form of the same header; indices {0, 1} read blue, then white.
    add("Os2Header64",
        buildBmp(withHeader(
            withPalette(fields(2, 1, 8, packRows({{0, 1}}, 8)), {0x0000FF, 0xFFFFFF}), 64)),
        2, 1, {B, W});

    // Bit fields: 5-5-5 without masks; narrow channels widen by repeating
    // their bits, wide ones keep their top 8 bits.
    add("Rgb555", buildBmp(fields(4, 1, 16, packRows({{0x7FFF, 0x7C00, 0x4210, 0x001F}}, 16))), 4,
        1, {W, R, rgb(0x848484), B});
    // The masks follow the 40-byte header. In 0x0820 red and green are both 1: red's 5 bits 00001
    // widen to 0x08, green's 6 bits 000001 to 0x04, giving 0x080400. By the same rule Rgb555's
    // 0x4210 holds 16 in each 5-bit channel, which widens to 0x84.
    add("Masks565AfterHeader",
        buildBmp(withCompression(fields(4, 1, 16, packRows({{0xF800, 0x07E0, 0x0820, 0x001F}}, 16)),
                                 3, {0xF800, 0x07E0, 0x001F})),
        4, 1, {R, G, rgb(0x080400), B});
    // Without masks a 32-bit pixel is read as its low three bytes, so the top bytes 0xFF and 0x00
    // both vanish.
    add("Xrgb32TopByteIgnored",
        buildBmp(fields(2, 1, 32, packRows({{0xFF123456, 0x00ABCDEF}}, 32))), 2, 1,
        {rgb(0x123456), rgb(0xABCDEF)});
    // The 108-byte header holds the masks: red takes 0x12, green 0x34, blue 0x56, and the low byte
    // 0x78 lies in no mask.
    add("MasksInV4Header",
        buildBmp(withHeader(withCompression(fields(1, 1, 32, packRows({{0x12345678}}, 32)), 3,
                                            {0xFF000000, 0x00FF0000, 0x0000FF00}),
                            108)),
        1, 1, {rgb(0x123456)});
    // The 52-byte header also carries three masks; the 4-bit red 0xF widens to 0xFF, so the pixel
    // is pure red.
    add("MasksInV2Header",
        buildBmp(withHeader(withCompression(fields(1, 1, 16, packRows({{0x0F00}}, 16)), 3,
                                            {0x0F00, 0x00F0, 0x000F}),
                            52)),
        1, 1, {R});
    // Ten-bit channels keep their top 8 bits: red 0x3FF gives 0xFF, green 0x200 gives 0x80, and
    // blue 0x0FF gives 0x3F.
    add("TenBitChannelsNarrow",
        buildBmp(withCompression(
            fields(1, 1, 32, packRows({{(0x3FFu << 20) | (0x200u << 10) | 0x0FFu}}, 32)), 3,
            {0x3FF00000, 0x000FFC00, 0x000003FF})),
        1, 1, {rgb(0xFF803F)});
    // Compression 6 puts four masks after the 40-byte header; under the default rule the alpha
    // 0x80 leaves the colour 0x112233 as stored.
    add("AlphaBitFieldsAfterHeader",
        buildBmp(withCompression(fields(1, 1, 32, packRows({{0x80112233}}, 32)), 6,
                                 {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000})),
        1, 1, {rgb(0x112233)});
    // One-bit channels widen to 0 or 0xFF: 0b101 sets red and blue, giving 0xFF00FF, and 0b010
    // sets green.
    add("OneBitChannelsWiden",
        buildBmp(
            withCompression(fields(2, 1, 16, packRows({{0b101, 0b010}}, 16)), 3, {0x4, 0x2, 0x1})),
        2, 1, {rgb(0xFF00FF), G});
    // With compression 0 the masks in the 124-byte header are not applied; applied, they would
    // turn the bytes into 0x563412 instead of 0x123456.
    add("V5HeaderMasksIgnoredWithoutBitFields",
        buildBmp(withHeader(withCompression(fields(1, 1, 32, packRows({{0x00123456}}, 32)), 0,
                                            {0x000000FF, 0x0000FF00, 0x00FF0000}),
                            124)),
        1, 1, {rgb(0x123456)});

    // 24 bits: blue, green, red bytes, kept exactly.
    add("Rgb24Padded",
        buildBmp(fields(3, 2, 24,
                        packRows({{0x010203, 0x040506, 0x070809}, {0xFF0000, 0, 0xFEFDFC}}, 24))),
        3, 2, {R, K, rgb(0xFEFDFC), rgb(0x010203), rgb(0x040506), rgb(0x070809)});
    add("LastRowWithoutPadding",
        [] {
            // Each 3-byte row pads to 4; the first packed row, {0x0000FF}, is the bottom one.
            Bytes rows = packRows({{0x0000FF}, {0xFF0000}}, 24);
            // Dropping the final pad byte leaves the last stored row without padding, which must
            // still decode.
            rows.pop_back();
            return buildBmp(fields(1, 2, 24, rows));
        }(),
        1, 2, {R, B});

    // RLE8: a run, an absolute run with its pad byte, end of line, a delta,
    // end of bitmap. Skipped pixels keep palette entry 0.
    add("Rle8Escapes", rleFile(5, 3, 8, {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1}), 5,
        3, {Bg, B, Bg, Bg, Bg, Bg, Bg, Bg, Bg, Bg, R, R, G, B, R});
    // RLE4: a run alternates its two nibbles; an odd absolute run is padded
    // to a 2-byte boundary.
    add("Rle4Escapes", rleFile(8, 1, 4, {3, 0x12, 0, 5, 0x32, 0x13, 0x20, 0, 0, 1}), 8, 1,
        {R, G, R, B, G, R, B, G});
    // A run of one red at the bottom left, then end of bitmap at once: every other pixel keeps
    // entry 0, Bg.
    add("RleEndsEarly", rleFile(3, 2, 8, {1, 1, 0, 1}), 3, 2, {Bg, Bg, Bg, R, Bg, Bg});
    // End of line after the only row moves past the picture, which is accepted here because end of
    // bitmap follows; two ends of line on one row are refused in RleEndOfLineAboveTopRow.
    add("RleEndOfLineAfterLastRow", rleFile(1, 1, 8, {1, 2, 0, 0, 0, 1}), 1, 1, {G});
    // Without a palette, both the written index 1 and the unwritten pixel read black, not Bg.
    add("RleWithoutPaletteIsBlack",
        [] {
            BmpFields f = fields(2, 1, 8, {1, 1, 0, 1});
            f.compression = 1;
            return buildBmp(f);
        }(),
        2, 1, {K, K});
    return cases;
}

// Each case's name becomes its test name, so names must stay unique and made only of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, BmpLayouts, ::testing::ValuesIn(layoutCases()),
                         [](const auto& test) { return test.param.name; });

// Rows of 1, 2 and 4 bits whose last byte is only partly used: the file must
// hold that byte of the last row (its padding may be missing), and a file
// that ends before it is short.
TEST(BmpReader, SubByteRowsNeedTheWholeLastByteOfTheLastRow) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width;  // width * bits is not a multiple of 8
    };
    // 11 x 1, 5 x 2 and 3 x 4 bits give 11, 10 and 12 bits a row, each leaving the last byte
    // partly used.
    for (const Case c : {Case{1, 11}, Case{2, 5}, Case{4, 3}}) {
        SCOPED_TRACE("bits " + std::to_string(c.bits));
        // The highest index for the bit count (1, 3 or 15), set in every pixel.
        const unsigned top = (1u << c.bits) - 1;
        const std::vector<std::uint32_t> row(static_cast<std::size_t>(c.width), top);
        Bytes pixels = packRows({row, row}, c.bits);
        // Both rows are the same, so half the packed size is the padded stride: for 1 bit at width
        // 11 that is 4 bytes, 2 of which hold pixels.
        const std::size_t stride = pixels.size() / 2;
        const std::size_t lastRowBytes = (static_cast<std::size_t>(c.width) * c.bits + 7) / 8;
        // Keeps the first row whole but only the used bytes of the second, dropping its padding: 6
        // bytes in the 1-bit case.
        pixels.resize(stride + lastRowBytes);
        BmpFields f = withPalette(fields(c.width, 2, c.bits, pixels), greyPalette(top + 1));
        // Makes the top index blue, so every pixel must read B.
        f.palette.back() = 0x0000FF;
        const WorkingPicture picture = decodeBmp(buildBmp(f));
        EXPECT_EQ(pixelsOf(picture), std::vector<PixelColour>(2 * row.size(), B));
        f.pixels.pop_back();  // the last row's last byte, which holds its last pixel
        // With that byte gone too, the decode must fail as a short file.
        EXPECT_EQ(messageOf(buildBmp(f)), messages::StreamReadError);
    }
}

// Pictures bigger than one read: pieces of whole rows, a run-length stream
// read a window at a time.
TEST(BmpReader, PicturesLargerThanOneReadDecodeWhole) {
    // 301 pixels at 3 bytes give 903-byte rows padded to 904, over 457 rows, written by
    // encodeBmp24 and read back.
    const WorkingPicture noise = testing::noiseBitmap(301, 457);
    EXPECT_EQ(pixelsOf(decodeBmp(encodeBmp24(noise))), pixelsOf(noise));

    // RLE8, 1000 x 400: each row four absolute runs of 250 pixels (about 400 KB in all).
    const std::int32_t width = 1000;
    const std::int32_t height = 400;
    const PixelColour palette[] = {Bg, R, G, B};
    Bytes stream;
    std::vector<PixelColour> expected(static_cast<std::size_t>(width * height));
    for (std::int32_t stored = 0; stored < height; ++stored) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Each 250-pixel block opens with the absolute-run escape 0, 250; 250 is even, so no
            // pad byte follows the indices.
            if (x % 250 == 0) stream.insert(stream.end(), {0, 250});
            // Indices cycle through 0 to 3 with both x and the stored row, so a misplaced row or
            // pixel changes the result.
            const auto index = static_cast<std::uint8_t>((x * 7 + stored) % 4);
            stream.push_back(index);
            // Stored row 0 is the bottom of the picture, hence y = height - 1 - stored.
            expected[static_cast<std::size_t>((height - 1 - stored) * width + x)] = palette[index];
        }
        // End of line closes each row: 400 rows of 1008 + 2 bytes, plus the final end of bitmap,
        // make 404,002 bytes.
        stream.insert(stream.end(), {0, 0});
    }
    stream.insert(stream.end(), {0, 1});
    EXPECT_EQ(pixelsOf(decodeBmp(rleFile(width, height, 8, stream))), expected);
}

// Two pixels: red under alpha bits all 0, then green under alpha not 0
// (for the 4-bit and 1-bit alphas the lowest value, which is not transparent).
struct AlphaCase {
    std::string name;
    Bytes file;
    // Whether the file gives an alpha the decoder applies, so that the rule can change pixel 0.
    bool carriesAlpha;
};

std::vector<AlphaCase> alphaCases() {
    const std::vector<std::uint32_t> argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Pixel 0 is red with alpha 0, pixel 1 green with alpha 1 in the top byte.
    const Bytes wide = packRows({{0x00FF0000, 0x0100FF00}}, 32);
    // Builds a 2 x 1, 32-bit file with compression 3; the 56-byte header keeps the fourth mask,
    // while the 52-byte one holds only three, so its alpha mask goes unread.
    const auto bitFields32 = [&](std::uint32_t headerSize, std::vector<std::uint32_t> masks) {
        return buildBmp(
            withHeader(withCompression(fields(2, 1, 32, wide), 3, std::move(masks)), headerSize));
    };
    return {
        {"V5Header", bitFields32(124, argb), true},
        {"V4Header", bitFields32(108, argb), true},
        {"Header56", bitFields32(56, argb), true},
        {"AlphaBitFieldsAfterHeader", buildBmp(withCompression(fields(2, 1, 32, wide), 6, argb)),
         true},
        {"Argb4444InV5Header",
         buildBmp(withHeader(withCompression(fields(2, 1, 16, packRows({{0x0F00, 0x10F0}}, 16)), 3,
                                             {0x0F00, 0x00F0, 0x000F, 0xF000}),
                             124)),
         true},
        {"Argb1555AlphaBitFields",
         buildBmp(withCompression(fields(2, 1, 16, packRows({{0x7C00, 0x83E0}}, 16)), 6,
                                  {0x7C00, 0x03E0, 0x001F, 0x8000})),
         true},
        // No alpha: the fourth byte is padding, the alpha mask is 0 or not
        // read, or it shares bits with a colour.
        {"Rgb32Padding", buildBmp(fields(2, 1, 32, wide)), false},
        {"V5HeaderWithoutBitFields",
         buildBmp(withHeader(withCompression(fields(2, 1, 32, wide), 0, argb), 124)), false},
        {"V5HeaderZeroAlphaMask", bitFields32(124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}), false},
        {"V2HeaderHasNoAlphaField", bitFields32(52, argb), false},
        {"BitFieldsAfterHeaderWithoutAlpha",
         buildBmp(withCompression(fields(2, 1, 32, wide), 3, {0x00FF0000, 0x0000FF00, 0x000000FF})),
         false},
        {"AlphaMaskOverlapsBlue",
         bitFields32(124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF0000FF}), false},
    };
}

// Default and Stored leave both pixels as stored; White, Black and Clear replace only pixel 0, and
// only where carriesAlpha is true.
TEST(BmpReader, TransparentPixelsReadAsAskedOnlyWhereAnAlphaMaskIsGiven) {
    const std::vector<PixelColour> stored = {R, G};
    const std::vector<PixelColour> white = {W, G};
    const std::vector<PixelColour> black = {K, G};
    const std::vector<PixelColour> clear = {ClearPixel, G};
    for (const AlphaCase& c : alphaCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixelsOf(decodeBmp(c.file)), stored);
        EXPECT_EQ(pixelsOf(decodeBmp(c.file, TransparentAs::Stored)), stored);
        EXPECT_EQ(pixelsOf(decodeBmp(c.file, TransparentAs::White)),
                  c.carriesAlpha ? white : stored);
        EXPECT_EQ(pixelsOf(decodeBmp(c.file, TransparentAs::Black)),
                  c.carriesAlpha ? black : stored);
        EXPECT_EQ(pixelsOf(decodeBmp(c.file, TransparentAs::Clear)),
                  c.carriesAlpha ? clear : stored);
    }
}

// A pixel is treated as transparent when its alpha, widened to 8 bits, is below the rule's cut.
TEST(BmpReader, TheAlphaCutIsOnTheAlphaWidenedTo8Bits) {
    const std::vector<std::uint32_t> argb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Alphas 0x7F (127) on red and 0x80 (128) on green.
    const Bytes eight = buildBmp(withHeader(
        withCompression(fields(2, 1, 32, packRows({{0x7FFF0000, 0x8000FF00}}, 32)), 3, argb), 124));
    // 127 is below 128 and 128 is not, so only red clears.
    EXPECT_EQ(pixelsOf(decodeBmp(eight, AlphaRule(TransparentAs::Clear, 128))),
              (std::vector<PixelColour>{ClearPixel, G}));
    // With a cut of 129 both alphas fall below it.
    EXPECT_EQ(pixelsOf(decodeBmp(eight, AlphaRule(TransparentAs::Clear, 129))),
              (std::vector<PixelColour>{ClearPixel, ClearPixel}));
    // Neither 127 nor 128 is below 1, so nothing turns black.
    EXPECT_EQ(pixelsOf(decodeBmp(eight, AlphaRule(TransparentAs::Black, 1))),
              (std::vector<PixelColour>{R, G}));
    // Four alpha bits: 0x7 widens to 0x77, below 128; 0x8 to 0x88.
    const Bytes four =
        buildBmp(withHeader(withCompression(fields(2, 1, 16, packRows({{0x7F00, 0x80F0}}, 16)), 3,
                                            {0x0F00, 0x00F0, 0x000F, 0xF000}),
                            124));
    // 0x77 is 119, below 128, so red turns white; 0x88 is 136, so green stays.
    EXPECT_EQ(pixelsOf(decodeBmp(four, AlphaRule(TransparentAs::White, 128))),
              (std::vector<PixelColour>{W, G}));
}

// One bad file, the message it must raise, and optionally a longer English text.
struct ErrorCase {
    std::string name;
    Bytes file;
    messages::Text message;  // the windows' text
    std::string said = {};   // quintarel's English text where it says more
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class BmpErrors : public ::testing::TestWithParam<ErrorCase> {};

// The windows keep their message; quintarel says where a file is cut short.
TEST_P(BmpErrors, FailWithTheLoadMessage) {
    // The ja text of the expected message is compared with what messageOf yields; the English
    // check uses said when it is set, otherwise the message's own en text.
    const ErrorCase& c = GetParam();
    EXPECT_EQ(messageOf(c.file), c.message.ja);
    EXPECT_EQ(englishOf(c.file), c.said.empty() ? std::string(c.message.en) : c.said);
}

std::vector<ErrorCase> errorCases() {
    const auto invalid = messages::InvalidBitmap;
    const auto shortFile = messages::StreamReadError;
    // A 2 x 2, 24-bit file of black pixels: each 6-byte row is padded to 8, which the cut cases
    // count against.
    const BmpFields good = fields(2, 2, 24, packRows({{0, 0}, {0, 0}}, 24));
    auto changed = [&](auto change) {
        BmpFields f = good;
        change(f);
        return buildBmp(f);
    };
    // Changes a field at a byte offset: in the BMP layout, offset 10 holds the pixel-data offset
    // and 14 the info header's size.
    const auto patched = testing::patchedU32;
    const Bytes whole = buildBmp(good);
    // The same pixels stored top-down, so the last stored row is y 1 and cutting the end hits it.
    const Bytes topDown = changed([](BmpFields& f) { f.height = -2; });
    // Its 34 bytes are fewer than the two headers, yet it fails as invalid with the signature
    // reason; cut to 5 bytes, the ja text becomes the short-file one while the English still names
    // the signature.
    const std::string text = "Data 8,1\nthis is no bitmap at all\n";
    const std::string empty = "the bitmap file is empty";
    const std::string inHeader = "the bitmap file is cut short in its header";
    const std::string notABitmap = "not a bitmap: the signature is wrong";
    const std::string inPixels = "the bitmap file is cut short in its pixels";
    // Builds the English text for an invalid file from its reason.
    auto because = [](const std::string& reason) {
        return "the bitmap image is invalid: " + reason;
    };
    // The English text for a file cut inside a row, naming that row's y counted from the top.
    auto inRow = [](int y) {
        return "the bitmap file is cut short in its pixels, in the row at y " + std::to_string(y);
    };
    std::vector<ErrorCase> cases = {
        {"EmptyFile", {}, shortFile, empty},
        {"CutInFileHeader", Bytes(whole.begin(), whole.begin() + 10), shortFile, inHeader},
        {"CutInInfoHeader", Bytes(whole.begin(), whole.begin() + 40), shortFile, inHeader},
        // 2 bytes are padding: the bottom row is whole, the top one cut.
        {"CutInPixels", Bytes(whole.begin(), whole.end() - 3), shortFile, inRow(0)},
        {"CutInPixelsOfTheBottomRow", Bytes(whole.begin(), whole.end() - 9), shortFile, inRow(1)},
        {"CutInPixelsTopDown", Bytes(topDown.begin(), topDown.end() - 3), shortFile, inRow(1)},
        {"WrongSignature", patched(whole, 0, 0x4142), invalid, notABitmap},
        {"TextFile", Bytes(text.begin(), text.end()), invalid, notABitmap},
        {"ShortTextFile", Bytes(text.begin(), text.begin() + 5), shortFile, notABitmap},
        {"OneByteOfSignature", Bytes(whole.begin(), whole.begin() + 1), shortFile, inHeader},
        {"UnknownHeaderSize", patched(whole, 14, 66), invalid,
         because("no BMP header is 66 bytes long")},
        {"TwoPlanes", changed([](BmpFields& f) { f.planes = 2; }), invalid,
         because("2 planes instead of 1")},
        {"ThreeBits", changed([](BmpFields& f) { f.bitCount = 3; }), invalid,
         because("3 bits a pixel cannot be read with this compression")},
        {"SixtyFourBits", changed([](BmpFields& f) { f.bitCount = 64; }), invalid,
         because("64 bits a pixel cannot be read with this compression")},
        {"ZeroWidth", changed([](BmpFields& f) { f.width = 0; }), invalid,
         because("the size 0 x 2 is not above 0 each way")},
        {"NegativeWidth", changed([](BmpFields& f) { f.width = -2; }), invalid,
         because("the size -2 x 2 is not above 0 each way")},
        {"ZeroHeight", changed([](BmpFields& f) { f.height = 0; }), invalid,
         because("the size 2 x 0 is not above 0 each way")},
        {"LowestHeight", changed([](BmpFields& f) { f.height = INT32_MIN; }), invalid,
         because("the size 2 x 2147483648 is beyond the bitmap limits")},
        {"SideTooLong", changed([](BmpFields& f) {
             // Judging by the expected text, MaxPictureSide is 65535; one more, even with a height
             // of 1, is refused.
             f.width = MaxPictureSide + 1;
             f.height = 1;
         }),
         invalid, because("the size 65536 x 1 is beyond the bitmap limits")},
        {"TooManyPixels", changed([](BmpFields& f) {
             // Each side is in range, but 16385 x 16384 = 268,451,840 pixels is refused, while
             // 16000 x 16000 = 256,000,000 below passes the size check.
             f.width = 16385;
             f.height = 16384;
         }),
         invalid, because("the size 16385 x 16384 is beyond the bitmap limits")},
        {"HugeHeaderInSmallFile", changed([](BmpFields& f) {
             // The header claims 16000 x 16000 but only the 2 x 2 pixels follow; the failure names
             // y 15999, the bottom row, which is stored first.
             f.width = 16000;
             f.height = 16000;
         }),
         shortFile, inRow(15999)},
        {"HugeRleInSmallFile", rleFile(16000, 16000, 8, {0, 1}), shortFile, inPixels},
        {"Jpeg", changed([](BmpFields& f) { f.compression = 4; }), invalid,
         because("compression 4 is not supported")},
        {"Png", changed([](BmpFields& f) { f.compression = 5; }), invalid,
         because("compression 5 is not supported")},
        {"UnknownCompression", changed([](BmpFields& f) { f.compression = 7; }), invalid,
         because("compression 7 is not supported")},
        {"Rle8AtFourBits", changed([](BmpFields& f) {
             // RLE8 is refused at 4 bits, and RLE4 below at 8 bits: each run-length compression
             // takes only its own bit count.
             f.bitCount = 4;
             f.compression = 1;
         }),
         invalid, because("4 bits a pixel cannot be read with this compression")},
        {"Rle4AtEightBits", changed([](BmpFields& f) {
             f.bitCount = 8;
             f.compression = 2;
         }),
         invalid, because("8 bits a pixel cannot be read with this compression")},
        {"BitFieldsAt24Bits", changed([](BmpFields& f) {
             // Bit fields at 24 bits are refused even with masks given.
             f.compression = 3;
             f.masks = {0xFF0000, 0xFF00, 0xFF};
         }),
         invalid, because("24 bits a pixel cannot be read with this compression")},
        {"Os2Huffman", changed([](BmpFields& f) {
             // With the 64-byte OS/2 header, compression 3 at 1 bit is refused as unsupported
             // rather than read as bit fields; compression 4 below is refused the same way.
             f.headerSize = 64;
             f.bitCount = 1;
             f.compression = 3;
         }),
         invalid, because("compression 3 is not supported")},
        {"Os2Rle24", changed([](BmpFields& f) {
             f.headerSize = 64;
             f.compression = 4;
         }),
         invalid, because("compression 4 is not supported")},
        {"PixelOffsetZero", patched(whole, 10, 0), invalid,
         because("the pixel data's place 0 lies inside the headers")},
        {"PixelOffsetInsideHeader", patched(whole, 10, 30), invalid,
         because("the pixel data's place 30 lies inside the headers")},
        {"PixelOffsetPastEnd", patched(whole, 10, static_cast<std::uint32_t>(whole.size() + 1)),
         shortFile, inRow(1)},
        {"CutInMasks",
         [&] {
             // A 1 x 1, 32-bit bit-fields file with two masks and no pixels.
             BmpFields f = withCompression(fields(1, 1, 32, {}), 3, {0xFF0000, 0xFF00});
             f.pixelOffset = 0;  // keeps the builder from padding
             Bytes file = buildBmp(f);
             // 66 is 54 header bytes plus three 4-byte masks; only two masks are in the file, so
             // reading the third runs off the end and is reported as a header cut short.
             return patched(file, 10, 66);
         }(),
         shortFile, inHeader},
        {"RleTopDown", rleFile(2, -2, 8, {0, 1}), invalid,
         because("run-length data stored top-down")},
        {"RleRunPastRowEnd", rleFile(2, 1, 8, {3, 1, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleRunAboveTopRow", rleFile(2, 1, 8, {2, 1, 0, 0, 1, 1, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleEndOfLineAboveTopRow", rleFile(2, 1, 8, {0, 0, 0, 0, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleDeltaPastRightEdge", rleFile(2, 2, 8, {0, 2, 3, 0, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleDeltaPastTopRow", rleFile(2, 2, 8, {0, 2, 0, 2, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleAbsoluteRunPastRowEnd", rleFile(2, 1, 8, {0, 3, 1, 1, 1, 0, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"Rle4AbsoluteRunPastRowEnd", rleFile(2, 1, 4, {0, 3, 0x11, 0x10, 0, 1}), invalid,
         because("the run-length data goes outside the picture")},
        {"RleWithoutEnd", rleFile(2, 1, 8, {2, 1}), shortFile, inRow(0)},
        {"RleCutInAbsoluteRun", rleFile(4, 1, 8, {0, 4, 1, 1}), shortFile, inRow(0)},
        {"RleCutInDelta", rleFile(4, 2, 8, {0, 2, 1}), shortFile, inRow(1)},
        {"RleCutInSecondRow", rleFile(4, 2, 8, {4, 1, 0, 0, 2}), shortFile, inRow(0)},
        {"RleOddTrailingByte", rleFile(4, 1, 8, {2, 1, 0}), shortFile, inRow(0)},
    };
    // Masks: each non-zero, without gaps, apart from the others, inside the pixel.
    const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> badMasks = {
        {"ZeroBlueMask", {0xF800, 0x07E0, 0}},
        {"MaskWithGap", {0xF000 | 0x0400, 0x03E0, 0x001F}},
        {"OverlappingMasks", {0xFC00, 0x07E0, 0x001F}},
        {"MaskBeyondSixteenBits", {0x1F0000, 0x07E0, 0x001F}},
    };
    // Each set breaks one mask rule on a 1 x 1, 16-bit file: blue is 0; 0xF400 has a hole at bit
    // 11; red 0xFC00 shares bit 10 with green 0x07E0; 0x1F0000 lies above 16 bits.
    for (const auto& [name, masks] : badMasks)
        cases.push_back(
            {name, buildBmp(withCompression(fields(1, 1, 16, packRows({{0}}, 16)), 3, masks)),
             invalid, because("the colour masks are unusable (zero, broken or overlapping)")});
    return cases;
}

// Named by case, as in the layout table.
INSTANTIATE_TEST_SUITE_P(Table, BmpErrors, ::testing::ValuesIn(errorCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace quintarel
