// Listings against one shared palette: the whole table in every listing,
// pixel numbers that fit their digits, a palette from many pictures, palette
// files merged after reduction, nearest colours and the missing-colour list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "bmp_builder.h"
#include "bmp_writer.h"
#include "fixtures.h"
#include "palette_file.h"
#include "png_builder.h"
#include "png_reader.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// Checks quintarel's indexed, palette, export and decode commands against a fixed palette by
// running them in-process through runWords and comparing the exit status and the text of each
// stream with exact expectations. The fixture writes each input picture as a 24-bit bitmap, or
// each palette as GIMP text, into a temporary directory, so a test builds its files first and
// passes their paths as words. Many checks feed one command's output into another, such as a
// listing decoded back to a bitmap or a written palette read back, and require the second pass to
// match the first. Messages come in English unless a call names Japanese.
const WordsRunner runWords{messages::Language::English};

// 256 colours, each one the 32768-colour reduction keeps as it is.
std::vector<PixelColour> keptColours() {
    // Red steps through (i % 32) * 8 and green through (i / 32) * 8, with blue fixed at 0x40.
    // Every channel is a multiple of 8 and each i gives a distinct pair, so i = 33 is 0x080840 and
    // i = 255 is 0xF83840.
    std::vector<PixelColour> out;
    for (std::uint32_t i = 0; i < 256; ++i)
        out.push_back(rgb((i % 32) * 8 << 16 | (i / 32) * 8 << 8 | 0x40));
    return out;
}

class SharedPaletteTest : public ::testing::Test {
  protected:
    // Writes the bitmap under `name` in the temporary directory and returns its path. Calling it
    // again with the same name overwrites the earlier file, which the looping tests use to swap
    // inputs.
    std::string picture(std::string_view name, const WorkingPicture& bitmap) {
        auto path = dir.file(name);
        writeFile(path, encodeBmp24(bitmap));
        return path;
    }
    // Writes the colours as a GIMP palette named test and returns its path, overwriting any
    // earlier file of that name.
    std::string gpl(std::string_view name, const std::vector<PixelColour>& colours) {
        auto path = dir.file(name);
        writeFile(path, paletteText(PaletteFormat::Gimp, colours, "test"));
        return path;
    }
    // Owns the temporary directory that every helper writes into, one per test.
    TempDir dir;
};

TEST_F(SharedPaletteTest, EveryListingHoldsTheWholeTableReadsBackAndListsAgainIdentically) {
    const auto all = keptColours();
    const std::vector<PixelColour> three(all.begin(), all.begin() + 3);
    // two00 holds the first 200 kept colours, so the cases can draw pixels from either end of the
    // table.
    const std::vector<PixelColour> two00(all.begin(), all.begin() + 200);
    const auto& c = all;
    struct Case {
        const char* what;
        std::vector<PixelColour> palette;
        WorkingPicture sprite;
    };
    const Case cases[] = {
        {"only beyond its own count", three, filledBitmap(8, 2, c[2])},
        {"early colours", two00,
         bitmapFromRows({{c[0], c[1], c[0], c[1], c[1], c[1], c[0], c[0]}})},
        {"late colours", two00,
         bitmapFromRows({{c[199], c[150], c[151], c[199], c[150], c[150], c[150], c[150]},
                         {c[160], c[160], c[160], c[160], c[160], c[160], c[160], c[199]}})},
        {"early and late", two00,
         bitmapFromRows({{c[5], c[198], c[0], c[199], c[5], c[5], c[5], c[5]}})},
        {"the whole table", all,
         WorkingPicture::bitmap(16, 16,
                                [&] {
                                    std::vector<std::uint32_t> pixels;
                                    for (std::size_t i = 0; i < 256; ++i)
                                        pixels.push_back(static_cast<std::uint32_t>(c[255 - i]));
                                    return pixels;
                                }())},
    };
    for (const Case& k : cases) {
        const auto palette = gpl("palette.gpl", k.palette);
        const auto sprite = picture("sprite.bmp", k.sprite);
        // The addend shifts every pixel number, so the largest addend that fits is 256 minus the
        // palette's count. With three colours the limit is 253 and 254 must fail; with all 256 the
        // limit is 0 and 1 must fail.
        const auto count = static_cast<int>(k.palette.size());
        const int limit = 256 - count;
        // Every case runs once in hexadecimal and once with --decimal, each with the addends 0,
        // -1, the limit and one past it.
        for (const char* form : {"", "--decimal"})
            for (const std::string& addend : {std::string("0"), std::string("-1"),
                                              std::to_string(limit), std::to_string(limit + 1)}) {
                const std::string what = std::string(k.what) + " " + form + " addend " + addend;
                std::vector<std::string> words{"indexed", "--palette", palette, "--addend", addend};
                // The form word goes before the picture, so the picture stays last and can be
                // swapped further down.
                if (*form) words.push_back(form);
                words.push_back(sprite);
                const auto listed = runWords(words);
                // One past the limit must fail, and nothing further is checked for that
                // combination.
                if (addend == std::to_string(limit + 1)) {
                    EXPECT_EQ(listed.status, 1) << what;
                    EXPECT_EQ(listed.err,
                              "quintarel: " + sprite + ": colour numbers would go past 256\n")
                        << what;
                    continue;
                }
                ASSERT_EQ(listed.status, 0) << what << ": " << listed.err;
                // The size line carries the palette's count, the table section all of it.
                const std::string sizeLine = "\nData " + std::to_string(k.sprite.width()) + "," +
                                             std::to_string(k.sprite.height()) + "," +
                                             std::to_string(count) + "," + addend + "\n";
                EXPECT_NE(listed.out.find(sizeLine), std::string::npos) << what;
                // decode checks that the table section holds as many words as the count.
                writeFile(dir.file("listing.txt"), listed.out);
                const auto decoded =
                    runWords({"decode", dir.file("listing.txt"), "-o", dir.file("back.bmp")});
                ASSERT_EQ(decoded.status, 0) << what << ": " << decoded.err << listed.out;
                // Only the last word changes, so the decoded picture is listed with the same
                // palette, addend and form and must reproduce the listing byte for byte.
                words.back() = dir.file("back.bmp");
                EXPECT_EQ(runWords(words).out, listed.out) << what;
                // The picture read back is the sprite as listed.
                EXPECT_EQ(runWords({"direct", "--no-sprite", dir.file("back.bmp")}).out,
                          runWords({"direct", "--no-sprite", sprite}).out)
                    << what;
            }
    }
}

TEST_F(SharedPaletteTest, TheIssuesExampleListsItsWholeTable) {
    const auto palette = dir.file("a.gpl");
    writeFile(palette, "GIMP Palette\n255 0 0\n0 255 0\n0 0 255\n");
    const auto blue = picture("b.bmp", filledBitmap(8, 2, Blue));
    const auto listed = runWords({"indexed", "--palette", palette, blue});
    // Three palette colours give a count of 3 in the size line. Each of the 16 pixels of the 8 by
    // 2 blue picture is numbered 02, two hex digits apiece, so the data line holds 32 digits.
    EXPECT_EQ(listed.out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,3,0\nRem Pallet Data\n"
              "Data 801F83E0FC00\nRem BMP Data\nData 02020202020202020202020202020202\n");
}

TEST_F(SharedPaletteTest, MissingColoursAreListedWithCountsPlacesAndReducedColours) {
    const auto palette = gpl("p.gpl", {rgb(0xF80000), rgb(0xF8F8F8)});
    // Ten colours the palette lacks, the first at x 1 of row 0 and met 3 times.
    std::vector<std::uint32_t> pixels(40, static_cast<std::uint32_t>(Red));
    // For k = 0 the inner loop writes indices 1, 2 and 3 with 0x102030. Each later k writes one
    // pixel at 1 + 3k, so k = 3 lands at index 10, which is x 2, y 1 in the 8-wide picture.
    for (std::uint32_t k = 0; k < 10; ++k)
        for (std::uint32_t n = 0; n <= (k == 0 ? 2 : 0); ++n)
            pixels[1 + k * 3 + n] = static_cast<std::uint32_t>(rgb(0x102030 + k * 0x010101));
    // Five rows of eight make 40 pixels, all Red except the ten colours at indices 1 to 3 and at
    // every third index from 4 to 28.
    const auto sprite = picture("s.bmp", WorkingPicture::bitmap(8, 5, pixels));
    const auto outcome = runWords({"indexed", "--palette", palette, sprite});
    EXPECT_EQ(outcome.status, 1);
    // A failure prints no listing at all.
    EXPECT_EQ(outcome.out, "");
    std::string expected =
        "quintarel: " + sprite + ": a colour is used that the fixed palette lacks (10 missing)\n";
    // Only the first eight missing colours get a line of their own; the other two fold into the
    // closing and 2 more line.
    for (std::uint32_t k = 0; k < 8; ++k) {
        char line[96];
        const std::uint32_t at = 1 + k * 3;
        // Reduction masks each channel with 0xF8, so k = 1 gives #112131 reduced to #102030, while
        // k = 0 reduces to itself.
        const std::uint32_t v = 0x10 + k, w = 0x20 + k, x = 0x30 + k;
        std::snprintf(line, sizeof line,
                      "  pixels: %u, first at x %u, y %u: #%02X%02X%02X (reduced #%02X%02X%02X)\n",
                      k == 0 ? 3u : 1u, at % 8, at / 8, v, w, x, v & 0xF8, w & 0xF8, x & 0xF8);
        expected += line;
    }
    expected += "  and 2 more\n";
    EXPECT_EQ(outcome.err, expected);
    // The same in Japanese.
    const auto japanese =
        runWords({"indexed", "--palette", palette, sprite}, messages::Language::Japanese);
    // The inner find locates the first newline and the outer one the second, so the substring is
    // the heading plus the first colour line.
    EXPECT_EQ(japanese.err.substr(0, japanese.err.find('\n', japanese.err.find('\n') + 1) + 1),
              "quintarel: " + sprite +
                  ": 固定したパレットに無い色を使用しています (10 色)\n"
                  "  3 ピクセル、最初は x 1, y 0: #102030 (減色後 #102030)\n");
    EXPECT_NE(japanese.err.find("\n  ほか 2 色\n"), std::string::npos);
    // Black is no exception: it is missing like any colour.
    const auto black = picture("k.bmp", bitmapFromRows({{Red, Black, Black, Red}}));
    // --no-sprite does not change the check: the two black pixels at x 1 and x 2 count as one
    // missing colour.
    EXPECT_EQ(runWords({"indexed", "--no-sprite", "--palette", palette, black}).err,
              "quintarel: " + black +
                  ": a colour is used that the fixed palette lacks (1 missing)\n"
                  "  pixels: 2, first at x 1, y 0: #000000 (reduced #000000)\n");
}

TEST_F(SharedPaletteTest, NearestColoursAreListedAsTheExportedPicture) {
    const auto palette = gpl("p.gpl", {Black, rgb(0xF8F8F8), rgb(0xF80000), rgb(0x0000F8)});
    const auto sprite =
        picture("s.bmp", bitmapFromRows({{rgb(0xE01010), rgb(0xE01010), Black, rgb(0x202080), White,
                                          rgb(0x101010), Red, rgb(0xFF8080)}}));
    // Traced: 0xE01010 twice and 0xFF8080 fall to red (02), 0x202080 to blue (03) and 0x101010 to
    // black (00). White lists as 01, and Black and Red as 00 and 02, without counting as moved.
    // That makes 5 moved pixels of 4 colours not in the palette.
    const auto listed = runWords({"indexed", "--palette", palette, "--nearest", sprite});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(
        listed.err,
        "quintarel: " + sprite +
            ": pixels moved to the nearest palette colour: 5 (colours not in the palette: 4)\n");
    EXPECT_NE(listed.out.find("\nData 0202000301000202\n"), std::string::npos) << listed.out;
    // Export with the same palette and --nearest writes the remapped picture. Listing that picture
    // without --nearest must give the same lines, so every pixel of the export is already a
    // palette colour.
    const auto exported = runWords({"export", "--reduce", "32768", "--palette", palette,
                                    "--nearest", sprite, "-o", dir.file("near.png")});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, listed.err);
    EXPECT_EQ(runWords({"indexed", "--palette", palette, dir.file("near.png")}).out, listed.out);
    // --quiet: no note; a picture the palette holds: nothing to say.
    const auto quiet = runWords({"indexed", "--quiet", "--palette", palette, "--nearest", sprite});
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, listed.out);
    // The exported picture needs no moves, so --nearest reports nothing for it.
    EXPECT_EQ(runWords({"indexed", "--palette", palette, "--nearest", dir.file("near.png")}).err,
              "");
    // In a batch the notes come after it, in the pictures' order.
    const auto batch = runWords({"indexed", "--palette", palette, "--nearest", "--out-dir",
                                 dir.file("out"), dir.file("near.png"), sprite});
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, listed.err);
    // Without --nearest export checks the colours as indexed does.
    const auto refused = runWords(
        {"export", "--reduce", "32768", "--palette", palette, sprite, "-o", dir.file("no.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("quintarel: " + sprite +
                                    ": a colour is used that the fixed palette lacks (4 missing)\n",
                                0),
              0u);
    // A refused export leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no.png")));
}

// An RGBA PNG of one row: each pixel's 0xRRGGBB and alpha.
std::vector<std::uint8_t> rgbaRow(const std::vector<std::pair<std::uint32_t, int>>& pixels) {
    // Each pixel becomes four samples, red, green, blue and alpha, split from the 0xRRGGBB value.
    // The width is the pixel count and the height is one.
    std::vector<std::uint16_t> samples;
    for (const auto& [colour, alpha] : pixels)
        samples.insert(samples.end(), {static_cast<std::uint16_t>(colour >> 16),
                                       static_cast<std::uint16_t>((colour >> 8) & 0xFF),
                                       static_cast<std::uint16_t>(colour & 0xFF),
                                       static_cast<std::uint16_t>(alpha)});
    return pngFile(pngPicture(6, 8, false, static_cast<std::int32_t>(pixels.size()), 1, samples));
}

TEST_F(SharedPaletteTest, NearestNeverMakesOpaquePixelsTransparent) {
    // Transparent, dark purple, black, dark grey, then white.
    const auto sprite = dir.file("s.png");
    writeFile(sprite, rgbaRow({{0, 0},
                               {0x100008, 255},
                               {0, 255},
                               {0x282828, 255},
                               {0xFFFFFF, 255},
                               {0xFFFFFF, 255},
                               {0xFFFFFF, 255},
                               {0xFFFFFF, 255}}));
    struct Case {
        std::vector<PixelColour> palette;
        std::string data;
    };
    // Traced for the first palette: the transparent pixel takes slot 0, the three dark opaque
    // pixels take slot 1 (black) and the four white ones slot 2. The second palette moves the same
    // pixels to 02, 00 and 01.
    const Case cases[] = {
        {{ClearPixel, Black, White}, "Data 0001010102020202\n"},
        {{Black, White, ClearPixel}, "Data 0200000001010101\n"},
        // Without black: the darkest colour, never the transparent slot.
        {{ClearPixel, rgb(0x0000F8), White}, "Data 0001010102020202\n"},
    };
    for (const Case& c : cases) {
        // Each case rewrites p.gpl, so the listing reads the current case's palette.
        const auto palette = gpl("p.gpl", c.palette);
        const auto listed = runWords({"indexed", "--transparent-as", "clear", "--palette", palette,
                                      "--nearest", "--quiet", sprite});
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_NE(listed.out.find(c.data), std::string::npos) << listed.out;
    }
    // The preview of the remap keeps its transparent pixels, and black stays opaque.
    const auto palette = gpl("p.gpl", {ClearPixel, Black, White});
    const auto exported = runWords({"export", "--transparent-as", "clear", "--palette", palette,
                                    "--nearest", sprite, "-o", dir.file("near.png")});
    EXPECT_EQ(exported.status, 0) << exported.err;
    const auto bytes = readFile(dir.file("near.png"));
    // Decoding with TransparentAs::Clear lets readPixel report ClearPixel for the transparent
    // pixel, so the checks can tell transparent apart from black.
    const WorkingPicture preview = decodePng(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, TransparentAs::Clear);
    EXPECT_EQ(preview.readPixel(0, 0), ClearPixel);
    for (std::int32_t x = 1; x < 4; ++x) EXPECT_EQ(preview.readPixel(x, 0), Black) << x;
    EXPECT_EQ(preview.readPixel(4, 0), White);

    // A palette without the transparent slot says so, with or without --nearest.
    const auto opaque = gpl("o.gpl", {Black, White});
    // The refusal is the same whether or not --nearest is given, and it comes before any output.
    for (const bool nearest : {false, true}) {
        std::vector<std::string> words = {
            "indexed", "--transparent-as", "clear", "--palette", opaque, sprite};
        if (nearest) words.push_back("--nearest");
        const auto refused = runWords(words);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "quintarel: " + sprite +
                                   ": the palette has no transparent slot for the transparent "
                                   "pixels (the first at x 0, y 0): name a slot clear in a .gpl, "
                                   "or say which slot it is with --clear-slot N\n");
        EXPECT_EQ(refused.out, "");
    }
}

TEST_F(SharedPaletteTest, TheTransparentSlotInEveryPaletteFormat) {
    const auto sprite = dir.file("s.png");
    // Red, transparent, black and white are met in that order, which is the order palette writes
    // them. So slot 2, counted from 1, is the transparent one, and the listing numbers the colours
    // 00 to 03, counted from 0.
    writeFile(sprite, rgbaRow({{0xFF0000, 255},
                               {0, 0},
                               {0, 255},
                               {0xFFFFFF, 255},
                               {0, 0},
                               {0xFF0000, 255},
                               {0xFFFFFF, 255},
                               {0, 255}}));
    const std::vector<std::string> clear = {"--transparent-as", "clear"};
    // Inserts --transparent-as clear right after the command word, ahead of every other option.
    const auto with = [&](std::vector<std::string> words) {
        words.insert(words.begin() + 1, clear.begin(), clear.end());
        return runWords(words);
    };
    // Red, the transparent slot, black, white: as a .gpl names them.
    std::string listedByGimp;
    // For each extension a palette is written from the sprite and then read back against it. The
    // .gpl listing is stored first, and the other two must match it.
    for (const std::string extension : {"gpl", "pal", "hex"}) {
        const auto file = dir.file("w." + extension);
        const auto written = with({"palette", sprite, "-o", file});
        EXPECT_EQ(written.status, 0);
        // A .gpl names slot 2 clear; the others say which slot it is.
        EXPECT_EQ(written.err, extension == "gpl"
                                   ? ""
                                   : "quintarel: " + file +
                                         ": note: slot 2 is the transparent slot, written as "
                                         "black (000000): read the palette back with "
                                         "--clear-slot 2\n");
        std::vector<std::string> words = {"indexed", "--palette", file, sprite};
        // --clear-slot 2 goes right after the palette path, so the picture stays the last word.
        if (extension != "gpl") words.insert(words.begin() + 3, {"--clear-slot", "2"});
        const auto listed = with(words);
        EXPECT_EQ(listed.status, 0) << listed.err;
        if (extension == "gpl") {
            listedByGimp = listed.out;
            EXPECT_NE(listed.out.find("\nData 801F00008000FFFF\nRem BMP Data\nData "
                                      "0001020301000302\n"),
                      std::string::npos)
                << listed.out;
        }
        EXPECT_EQ(listed.out, listedByGimp) << extension;
    }
    // Read without it, black stands twice and the transparent pixels have no slot.
    const auto refused = with({"indexed", "--palette", dir.file("w.hex"), sprite});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no transparent slot"), std::string::npos) << refused.err;
    // Slot 5 is past the four entries written, so the slot number is checked against the palette's
    // length.
    const auto beyond =
        with({"indexed", "--palette", dir.file("w.hex"), "--clear-slot", "5", sprite});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "quintarel: " + dir.file("w.hex") +
                              ": --clear-slot 5: the palette has only 4 slots\n");
}

TEST_F(SharedPaletteTest, PaddingAgainstAPalette) {
    // 6 wide: --pad adds two transparent columns.
    const auto sprite = picture("s.bmp", bitmapFromRows({{Red, Red, White, White, Red, Red}}));
    // --pad makes the 6-wide sprite 8 wide, so the census gains a transparent colour, written last
    // and named clear.
    const auto padded = runWords({"palette", "--pad", sprite, "-o", dir.file("p.gpl")});
    EXPECT_EQ(padded.status, 0) << padded.err;
    EXPECT_EQ(readFile(dir.file("p.gpl")),
              "GIMP Palette\nName: s\nColumns: 16\n#\n248   0   0\tslot 1\n248 248 248\tslot 2\n"
              "  0   0   0\tclear\n");
    const auto listed = runWords({"indexed", "--pad", "--palette", dir.file("p.gpl"), sprite});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // The row is red, red, white, white, red, red, then the two padding pixels in the clear slot:
    // 00 00 01 01 00 00 02 02.
    EXPECT_NE(listed.out.find("\nData 801FFFFF0000\nRem BMP Data\nData 0000010100000202\n"),
              std::string::npos)
        << listed.out;
    // A cell of 6 needs the slot too; a width of 8 needs none.
    const auto sheet = picture("sheet.bmp", filledBitmap(12, 2, Red));
    // The 12-wide sheet holds two cells of 6. Each cell is padded, so the clear slot is added even
    // though every pixel is red.
    const auto cells = runWords({"palette", "--pad", "--tile", "6x2", sheet}).out;
    EXPECT_EQ(cells.substr(cells.find("#\n") + 2), "248   0   0\tslot 1\n  0   0   0\tclear\n");
    const auto wide = picture("wide.bmp", filledBitmap(8, 1, Red));
    // Already 8 wide, the picture gets no padding and no clear entry.
    EXPECT_EQ(runWords({"palette", "--pad", wide}).out.find("clear"), std::string::npos);
    // Without the slot --pad fails before any listing, naming the palette.
    const auto opaque = gpl("o.gpl", {Red, White});
    const auto refused = runWords(
        {"indexed", "--pad", "--palette", opaque, "--out-dir", dir.file("out"), sprite, wide});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quintarel: " + opaque +
                               ": --pad fills with transparent pixels, but the palette has no "
                               "transparent slot: name a slot clear in a .gpl, or say which slot "
                               "it is with --clear-slot N\n");
    // The out directory is never created, because the palette is checked before the first picture
    // is listed.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

// Two banks of 8 that both hold black and white, and a transparent slot
// among the colours no pixel uses.
std::vector<PixelColour> bankedSlots() {
    // Counted from 1, Black sits at slots 1 and 9 and 0xF8F8F8 at slots 8 and 16. ClearPixel is
    // slot 7, the number --clear-slot takes for the formats that cannot name it.
    return {Black,         rgb(0xF80000), rgb(0xF88000), rgb(0xF8F800),
            rgb(0x00F800), rgb(0x0000F8), ClearPixel,    rgb(0xF8F8F8),
            Black,         rgb(0x800000), rgb(0x804000), rgb(0x808000),
            rgb(0x008000), rgb(0x000080), rgb(0x400040), rgb(0xF8F8F8)};
}

TEST_F(SharedPaletteTest, APaletteFileIsKeptSlotForSlot) {
    const auto banked = bankedSlots();
    for (const auto format : {PaletteFormat::Gimp, PaletteFormat::Jasc, PaletteFormat::Hex}) {
        const std::string extension = format == PaletteFormat::Gimp   ? "gpl"
                                      : format == PaletteFormat::Jasc ? "pal"
                                                                      : "hex";
        const auto file = dir.file("banked." + extension);
        writeFile(file, paletteText(format, banked, "banked"));
        // Every slot written back where it was, repeats and unused slots too.
        std::vector<std::string> words = {"palette", file, "-o", dir.file("back." + extension)};
        // The .pal and .hex files store the clear slot as an ordinary colour, so slot 7 must be
        // named to read it back; the .gpl names it itself.
        if (format != PaletteFormat::Gimp) words.insert(words.begin() + 2, {"--clear-slot", "7"});
        const auto back = runWords(words);
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(readFile(dir.file("back." + extension)), readFile(file)) << extension;
    }
    // Numbered against the file's own table: a repeated colour takes its
    // first slot, a colour of the second bank its own.
    const auto sprite = picture(
        "s.bmp", bitmapFromRows({{Black, rgb(0x800000), rgb(0xF8F8F8), rgb(0x400040), rgb(0xF80000),
                                  Black, rgb(0x000080), rgb(0xF8F8F8)},
                                 {Black, Black, Black, Black, Black, Black, Black, Black}}));
    const auto listed = runWords({"indexed", "--palette", dir.file("banked.gpl"), sprite});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("Data 8,2,16,0\n"), std::string::npos) << listed.out;
    // Traced against the table counted from 0: Black is 00 though slot 8 holds it too, 0x800000 is
    // 09, and 0xF8F8F8 is 07 rather than 0F. 0x400040 is 0E, 0xF80000 is 01 and 0x000080 is 0D.
    // The second row is all black.
    EXPECT_NE(listed.out.find("\nData 0009070E01000D070000000000000000\n"), std::string::npos)
        << listed.out;
    // Two slots that a reduction makes one colour are both kept; a pixel takes the first.
    writeFile(dir.file("close.hex"), "FF0000\nFE0101\n000000\n");
    const auto red = picture("red.bmp", filledBitmap(8, 2, rgb(0xFE0101)));
    const auto reduced =
        runWords({"indexed", "--reduce", "64", "--palette", dir.file("close.hex"), red});
    EXPECT_EQ(reduced.status, 0) << reduced.err;
    EXPECT_NE(reduced.out.find("Data 8,2,3,0\n"), std::string::npos) << reduced.out;
    EXPECT_NE(reduced.out.find("\nData 9CFF9CFF8000\nRem BMP Data\nData "
                               "00000000000000000000000000000000\n"),
              std::string::npos)
        << reduced.out;
}

// The data line of pixel numbers as the file stores them.
std::string dataOfIndices(const std::vector<std::uint16_t>& indices) {
    // Each index is written as at least two uppercase hex digits. The five-byte buffer holds up to
    // four digits plus the terminator, enough for any 16-bit value.
    std::string line = "\nRem BMP Data\nData ";
    char hex[5];
    for (const std::uint16_t index : indices) {
        std::snprintf(hex, sizeof hex, "%02X", index);
        line += hex;
    }
    return line + "\n";
}

TEST_F(SharedPaletteTest, APalettePictureListedByItsOwnTable) {
    // Entry 0 transparent, entries 2 and 3 one colour, entry 5 unused.
    const std::vector<std::uint16_t> indices = {0, 1, 2, 3, 4, 4, 1, 0, 1, 1, 1, 1, 0, 0, 4, 4};
    // The indices are the PNG's stored palette numbers for an 8 by 2 picture. paletteAlpha holds
    // one value, for entry 0, which makes that entry transparent.
    PngPicture png = pngPicture(3, 8, false, 8, 2, indices);
    // Entries 2 and 3 share pure blue, and entry 5 (green) is used by no pixel, so the listing
    // must neither merge entries nor drop one.
    png.palette = {{{0, 0, 0}},   {{255, 0, 0}},     {{0, 0, 255}},
                   {{0, 0, 255}}, {{255, 255, 255}}, {{0, 255, 0}}};
    png.paletteAlpha = {0};
    writeFile(dir.file("own.png"), pngFile(png));
    const auto listed =
        runWords({"indexed", "--transparent-as", "clear", "--own-palette", dir.file("own.png")});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Every entry listed in the file's order, each pixel numbered by its
    // stored index (entry 3 too, though entry 2 holds its colour).
    EXPECT_EQ(listed.out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,6,0\n"
              "Rem Pallet Data\nData 0000801FFC00FC00FFFF83E0" +
                  dataOfIndices(indices));
    // palette --own-palette writes that table (reduced as the census would
    // be); listed against it, the same lines.
    const auto table = runWords({"palette", "--transparent-as", "clear", "--own-palette",
                                 dir.file("own.png"), "-o", dir.file("own.gpl")});
    EXPECT_EQ(table.status, 0) << table.err;
    // Entry 0 is named clear because its alpha is 0. Every other entry keeps its place, counted
    // from 1 in its slot name, with 255 reduced to 248.
    EXPECT_EQ(readFile(dir.file("own.gpl")),
              "GIMP Palette\nName: own\nColumns: 16\n#\n  0   0   0\tclear\n"
              "248   0   0\tslot 2\n  0   0 248\tslot 3\n  0   0 248\tslot 4\n"
              "248 248 248\tslot 5\n  0 248   0\tslot 6\n");
    // Against it a pixel of a colour two entries hold takes the first.
    std::vector<std::uint16_t> first = indices;
    // indices[3] is 3. Against the .gpl that colour takes slot 2, its first holder, and every
    // other index stays as it was.
    first[3] = 2;
    const auto against = runWords({"indexed", "--transparent-as", "clear", "--palette",
                                   dir.file("own.gpl"), dir.file("own.png")});
    EXPECT_EQ(against.out.substr(0, against.out.find("\nRem BMP Data")) + dataOfIndices(first),
              against.out);
    // Padded, the picture's colours are numbered: the first entry of each.
    const auto padded = runWords(
        {"indexed", "--transparent-as", "clear", "--own-palette", "--pad", dir.file("own.png")});
    // With --pad each colour is numbered by its first entry, so this run matches the .gpl listing
    // rather than the plain own-palette one.
    EXPECT_EQ(padded.out, against.out);

    // An 8-bit bitmap of 5 colours used, one of them unused by any pixel.
    BmpFields bmp;
    bmp.bitCount = 8;
    bmp.width = 8;
    bmp.height = 1;
    // The table has five entries. Index 2 (0x123456) is never used but is still listed, so the
    // count is 5.
    bmp.coloursUsed = 5;
    bmp.palette = {0xFFFFFF, 0x000000, 0x123456, 0xFF0000, 0x00FF00};
    const std::vector<std::uint16_t> stored = {4, 3, 1, 0, 0, 1, 3, 4};
    // One row of 8-bit indices, the same numbers as `stored`.
    bmp.pixels = packRows({{4, 3, 1, 0, 0, 1, 3, 4}}, 8);
    writeFile(dir.file("own.bmp"), buildBmp(bmp));
    const auto bitmap = runWords({"indexed", "--own-palette", dir.file("own.bmp")});
    EXPECT_EQ(bitmap.status, 0) << bitmap.err;
    EXPECT_EQ(bitmap.out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,1,5,0\n"
              "Rem Pallet Data\nData FFFF8000A8C2801F83E0" +
                  dataOfIndices(stored));

    // A picture that stores no table fails, and the others go on.
    const auto direct = picture("direct.bmp", filledBitmap(8, 1, Red));
    const auto batch = runWords(
        {"indexed", "--own-palette", "--out-dir", dir.file("out"), direct, dir.file("own.bmp")});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "quintarel: " + direct +
                             ": the picture stores no colour table of its own (a PNG of colour "
                             "type 3 or a bitmap of at most 8 bits per pixel has one)\n");
    // The second picture is still listed into the out directory, identical to its run alone, even
    // though the batch's status is 1.
    EXPECT_EQ(readFile(dir.file("out/own.txt")), bitmap.out);
}

TEST_F(SharedPaletteTest, APaletteFromManyPictures) {
    const PixelColour Grey = rgb(0x808080);
    const auto first = picture("a.bmp", bitmapFromRows({{Red, Green}, {Blue, Red}}));
    const auto strip =
        picture("strip.bmp", bitmapFromRows({{Black, Grey, Red, Green, Blue, Black, Grey, Grey}}));
    const auto tall = picture("tall.bmp", bitmapFromRows({{Green}, {White}}));
    const auto dot = picture("dot.bmp", bitmapFromRows({{rgb(0x00FFFF)}}));
    // Builds the GIMP text that palette writes: a header with the name and 16 columns, then each
    // row numbered from slot 1.
    const auto gimp = [](std::vector<std::string> rows, const std::string& name) {
        std::string text = "GIMP Palette\nName: " + name + "\nColumns: 16\n#\n";
        for (std::size_t i = 0; i < rows.size(); ++i)
            text += rows[i] + "\tslot " + std::to_string(i + 1) + "\n";
        return text;
    };
    // The first picture's colours as `palette` of it alone gives them ((1, 1) first).
    const auto alone = runWords({"palette", first});
    EXPECT_EQ(alone.out, gimp({"248   0   0", "  0 248   0", "  0   0 248"}, "a"));
    // Colours are added in the order the pictures are given, and within each picture in the order
    // they are first met. The name comes from the first picture.
    const auto many = runWords({"palette", first, strip, tall, dot});
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, gimp({"248   0   0", "  0 248   0", "  0   0 248", "  0   0   0",
                              "128 128 128", "248 248 248", "  0 248 248"},
                             "a"));
    // A strip one pixel high: its 3 colours, and no white from outside it.
    EXPECT_EQ(
        runWords({"palette", "--reduce", "none", strip}).out,
        gimp({"  0   0   0", "128 128 128", "255   0   0", "  0 255   0", "  0   0 255"}, "strip"));
    // The 257th colour fails, naming the picture where it was met.
    std::vector<std::uint32_t> colours(300);
    // Blue is (i % 32) * 8 and green is (i / 32) * 8, giving 300 distinct colours; i = 31 is
    // 0x0000F8.
    for (std::uint32_t i = 0; i < 300; ++i) colours[i] = (i % 32) * 8 | (i / 32) * 8 << 8;
    const auto wide = picture("wide.bmp", WorkingPicture::bitmap(300, 1, colours));
    const auto over = runWords({"palette", first, wide, "-o", dir.file("x.gpl")});
    EXPECT_EQ(over.status, 1);
    // It is the table shared with the pictures before that overflows: the
    // message says so, with what they brought and what this one adds.
    EXPECT_EQ(over.err, "quintarel: " + wide +
                            ": the shared colour table overflows here: the pictures before "
                            "brought 3 colours, this one adds 299 (257th colour at x 254, y 0)\n");
    // Alone, its own census overflows.
    EXPECT_EQ(runWords({"palette", wide}).err,
              "quintarel: " + wide +
                  ": more than 256 colours are used; cannot convert (257th colour at x 256, y "
                  "0)\n");
    // The failing run writes no palette file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.gpl")));
}

TEST_F(SharedPaletteTest, PaletteFilesAreCountedAfterReduction) {
    // 448 entries of 28 greys, 4 distinct after the 64-colour reduction (0 to 63 black).
    std::string text = "GIMP Palette\n";
    // v runs 0, 9, ... 243 over 28 greys and repeats 16 times, giving 448 entries: past 256 in
    // number, but only 28 distinct.
    for (int i = 0; i < 448; ++i) {
        const int v = (i % 28) * 9;
        text += std::to_string(v) + " " + std::to_string(v) + " " + std::to_string(v) + " name\n";
    }
    writeFile(dir.file("named.gpl"), text);
    const auto listed = runWords({"palette", "--reduce", "64", dir.file("named.gpl")});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(
        listed.out.substr(listed.out.find("#\n") + 2),
        "  0   0   0\tslot 1\n127 127 127\tslot 2\n191 191 191\tslot 3\n255 255 255\tslot 4\n");
    const auto sprite = picture("s.bmp", filledBitmap(8, 1, rgb(0x7F7F7F)));
    // A grey of 0x7F7F7F is listed against the four reduced colours, so the size line carries 4.
    EXPECT_NE(runWords({"indexed", "--reduce", "64", "--palette", dir.file("named.gpl"), sprite})
                  .out.find("Data 8,1,4,0\n"),
              std::string::npos);
    // Without the reduction its 28 colours fit too.
    EXPECT_EQ(runWords({"palette", "--reduce", "none", dir.file("named.gpl")}).status, 0);

    // 300 distinct colours stay too many, with the count; 65537 entries fail on the line.
    std::string distinct = "GIMP Palette\n";
    // Red is i % 256 and green is i / 256, so all 300 entries differ before any reduction.
    for (int i = 0; i < 300; ++i)
        distinct += std::to_string(i % 256) + " " + std::to_string(i / 256) + " 0\n";
    writeFile(dir.file("distinct.gpl"), distinct);
    std::string huge = "GIMP Palette\n";
    for (int i = 0; i < 65537; ++i) huge += "1 2 3\n";
    writeFile(dir.file("huge.gpl"), huge);
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const Case cases[] = {
        {{"palette", "--reduce", "none", dir.file("distinct.gpl")},
         "quintarel: " + dir.file("distinct.gpl") +
             ": the palette holds 300 distinct colours after reduction, more than 256\n"},
        {{"indexed", "--reduce", "none", "--palette", dir.file("distinct.gpl"), sprite},
         "quintarel: " + dir.file("distinct.gpl") +
             ": the palette holds 300 distinct colours after reduction, more than 256\n"},
        {{"palette", dir.file("huge.gpl")},
         "quintarel: " + dir.file("huge.gpl") + ": line 65538: more than 65536 colours\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
    }
    // Under 32768 colours 300 distinct entries can merge to fewer: 0 to 7 are one.
    EXPECT_EQ(runWords({"palette", dir.file("distinct.gpl")}).status, 0);
}

}  // namespace
}  // namespace quintarel::cli
