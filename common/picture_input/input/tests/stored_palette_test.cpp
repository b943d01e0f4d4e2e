/*
 * Tests readStoredPalette and readStoredIndices on PNGs and bitmaps built in memory. The cases
 * cover table order and alphas, the colours-used count, 12-byte headers, indices at each depth
 * with and without interlace, and the files that give no table or no indices.
 */
#include "stored_palette.h"

#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "fixtures.h"
#include "png_builder.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

TEST(StoredPalette, ThePicturesOwnTableInItsOrder) {
    TempDir dir;
    // A palette PNG with tRNS for its first two entries, the last entry unused.
    PngPicture png = pngPicture(3, 8, false, 2, 1, {1, 0});
    png.palette = {{{10, 20, 30}}, {{0, 0, 0}}, {{255, 0, 0}}, {{0, 0, 0}}};
    png.paletteAlpha = {0, 128};
    writeFile(dir.file("p.png"), pngFile(png));
    // The expected table keeps the file's order even where black repeats, with alpha 255 wherever
    // tRNS has stopped.
    EXPECT_EQ(readStoredPalette(dir.file("p.png")),
              (std::vector<StoredEntry>{
                  {rgb(0x0A141E), 0}, {Black, 128}, {rgb(0xFF0000), 255}, {Black, 255}}));

    // An 8-bit bitmap of 3 colours used, a 4-bit one of a 12-byte header (all 16).
    BmpFields eight;
    eight.bitCount = 8;
    eight.width = 4;
    // coloursUsed 3 narrows the 256 entries an 8-bit bitmap allows to the three stored, and the
    // duplicate red is kept.
    eight.coloursUsed = 3;
    eight.palette = {0xFF0000, 0x00FF00, 0xFF0000};
    eight.pixels = packRows({{0, 1, 2, 1}}, 8);
    writeFile(dir.file("e.bmp"), buildBmp(eight));
    EXPECT_EQ(readStoredPalette(dir.file("e.bmp")),
              (std::vector<StoredEntry>{{Red, 255}, {Green, 255}, {Red, 255}}));
    BmpFields core;
    core.headerSize = 12;
    core.bitCount = 4;
    // Entries run from 0x000000 to 0xF0F0F0 in steps of 0x101010. The last one reads back as
    // rgb(0xF0F0F0) because a grey is the same in either byte order.
    for (std::uint32_t i = 0; i < 16; ++i) core.palette.push_back(i * 0x101010);
    core.pixels = packRows({{5}}, 4);
    writeFile(dir.file("c.bmp"), buildBmp(core));
    const auto sixteen = readStoredPalette(dir.file("c.bmp"));
    ASSERT_TRUE(sixteen);
    ASSERT_EQ(sixteen->size(), 16u);
    EXPECT_EQ((*sixteen)[15], (StoredEntry{rgb(0xF0F0F0), 255}));
}

TEST(StoredPalette, EachPixelsIndexAsStored) {
    TempDir dir;
    for (const bool interlaced : {false, true})
        for (const int depth : {2, 4, 8}) {
            // samples holds each pixel's index one per byte, which readStoredIndices must match
            // after unpacking 2- and 4-bit rows.
            const PngPicture png = samplePng(3, depth, interlaced, 11, 9);
            writeFile(dir.file("p.png"), pngFile(png));
            const auto indices = readStoredIndices(dir.file("p.png"));
            ASSERT_TRUE(indices) << depth;
            EXPECT_EQ(*indices, std::vector<std::uint8_t>(png.samples.begin(), png.samples.end()))
                << "depth " << depth << (interlaced ? " interlaced" : "");
        }
    writeFile(dir.file("rgb.png"), pngFile(pngPicture(2, 8, false, 1, 1, {1, 2, 3})));
    // The file is only the PNG signature, so libpng fails before IHDR and no indices come back.
    // none.png is never written.
    writeFile(dir.file("cut.png"), std::string("\x89PNG\r\n\x1a\n"));
    for (const char* name : {"rgb.png", "cut.png", "none.png"})
        EXPECT_EQ(readStoredIndices(dir.file(name)), std::nullopt) << name;
}

TEST(StoredPalette, PicturesWithoutOne) {
    TempDir dir;
    writeFile(dir.file("rgb.png"), pngFile(pngPicture(2, 8, false, 1, 1, {1, 2, 3})));
    BmpFields deep;
    deep.pixels = packRows({{0x010203}}, 24);
    writeFile(dir.file("deep.bmp"), buildBmp(deep));
    writeFile(dir.file("text.png"), std::string("not a picture"));
    // Cut short inside its colour table.
    BmpFields cut;
    cut.bitCount = 8;
    cut.palette = {0xFF0000};
    auto bytes = buildBmp(cut);
    // Cut to 60 bytes, the colour table after the headers runs short of what the header promises.
    bytes.resize(60);
    writeFile(dir.file("cut.bmp"), bytes);
    for (const char* name : {"rgb.png", "deep.bmp", "text.png", "cut.bmp"})
        EXPECT_EQ(readStoredPalette(dir.file(name)), std::nullopt) << name;
    // Unlike readStoredIndices, readStoredPalette throws when the file cannot be opened instead of
    // giving none.
    EXPECT_THROW(readStoredPalette(dir.file("none.png")), PlatformError);
}

}  // namespace
}  // namespace quintarel
