/*
 * Builds the table of small BMP files for round-trip tests: each entry fills BmpFields with
 * pseudo-random rows, seeded from its bit count and width so every run yields the same bytes, and
 * hands them to buildBmp. Palette pictures take indexes from indexRows and colours from palette;
 * RLE pictures encode those indexes by hand; true-colour pictures take 0xRRGGBB values from
 * colourRows and narrow them for 16 bits. indexRows and colourRows force the lowest and highest
 * value into the first row's first pixel and the last row's last pixel.
 */
#include "sample_bitmaps.h"

#include "bmp_builder.h"
#include "fixtures.h"

namespace quintarel::testing {

namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Indexes 0 to colours-1, pseudo-random, with the first and last always present.
Rows indexRows(std::int32_t width, std::int32_t height, std::uint32_t colours, std::uint64_t seed) {
    // One word per pixel, width*height of them, multiplied in size_t so the count cannot overflow
    // int.
    const auto words =
        randomWords(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), seed);
    Rows rows(static_cast<std::size_t>(height), std::vector<std::uint32_t>(width));
    std::size_t i = 0;
    for (auto& row : rows)
        for (auto& v : row) v = static_cast<std::uint32_t>(words[i++] % colours);
    // In a 1x1 picture both stores hit the same pixel, so the second one wins and it holds
    // colours-1.
    rows.front().front() = 0;
    rows.back().back() = colours - 1;
    return rows;
}

// A palette of `count` colours (0xRRGGBB) from black to white, the others
// distinct even in 5 bits per channel, with low bits the reduction drops.
std::vector<std::uint32_t> palette(std::uint32_t count) {
    std::vector<std::uint32_t> colours(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Red takes the low 5 bits of i and green 4*(i>>5)+1, at most 29, so the (red, green) pair
        // differs for each i below 256; blue is (7*i) mod 32. Each channel then gets low bits 5, 6
        // or 7 that a cut to 5 bits drops: i = 1 gives r5 1, g5 1, b5 7 and the colour 0x0D0E3F.
        const std::uint32_t r5 = i & 31, g5 = (i >> 5) * 4 + 1, b5 = (i * 7) & 31;
        colours[i] = (r5 << 3 | 5) << 16 | (g5 << 3 | 6) << 8 | (b5 << 3 | 7);
    }
    // Set after the loop so the ends are black and white; with count 1 the single entry is set
    // black and then white.
    colours.front() = 0x000000;
    colours.back() = 0xFFFFFF;
    return colours;
}

SampleBitmap paletted(std::string name, unsigned bits, std::int32_t width, std::int32_t height,
                      std::uint32_t colours) {
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = static_cast<std::uint16_t>(bits);
    f.palette = palette(colours);
    // The seed comes from bits and width, as 4*31 + 9 = 133 for the 4-bit 9x4 picture.
    Rows rows = indexRows(width, height, colours, bits * 31 + width);
    // 16x17 is 272 pixels: indexes 0 to 255 run in order and the last 16 pixels repeat 0 to 15, so
    // no colour is left out as random picks could.
    if (colours == 256) {  // every colour present
        std::uint32_t i = 0;
        for (auto& row : rows)
            for (auto& v : row) v = i++ % colours;
    }
    f.pixels = packRows(rows, bits);
    return {std::move(name), buildBmp(f)};
}

// RLE rows as runs of one pixel each (RLE8) or two (RLE4), each row ended.
SampleBitmap runLength(std::string name, unsigned bits, std::int32_t width, std::int32_t height) {
    // 16 colours keep each RLE4 index within one nibble.
    const std::uint32_t colours = bits == 8 ? 200 : 16;
    const Rows rows = indexRows(width, height, colours, bits + 5);
    ByteBuilder data;
    for (const auto& row : rows) {
        if (bits == 8) {
            // Each pixel is its own encoded run: a count byte of 1, then the index.
            for (std::uint32_t v : row) data.u8(1).u8(v);
        } else {
            for (std::size_t x = 0; x < row.size(); x += 2) {
                const bool pair = x + 1 < row.size();
                // A count of 2 packs both indexes in one byte, the first in the high nibble; an
                // odd last pixel gets count 1 and a zero low nibble. Width 7 gives three pairs and
                // one single.
                data.u8(pair ? 2 : 1).u8(row[x] << 4 | (pair ? row[x + 1] : 0));
            }
        }
        data.u8(0).u8(0);  // end of line
    }
    data.u8(0).u8(1);  // end of bitmap
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = static_cast<std::uint16_t>(bits);
    // 1 and 2 are the BMP compression numbers for RLE8 and RLE4.
    f.compression = bits == 8 ? 1 : 2;
    f.palette = palette(colours);
    f.pixels = data.bytes();
    return {std::move(name), buildBmp(f)};
}

// True-colour pixels: random 0xRRGGBB values with black and white among them.
Rows colourRows(std::int32_t width, std::int32_t height, std::uint64_t seed) {
    const auto words =
        randomWords(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), seed);
    Rows rows(static_cast<std::size_t>(height), std::vector<std::uint32_t>(width));
    std::size_t i = 0;
    for (auto& row : rows)
        for (auto& v : row) v = static_cast<std::uint32_t>(words[i++]) & 0xFFFFFF;
    rows.front().front() = 0x000000;
    rows.back().back() = 0xFFFFFF;
    return rows;
}

SampleBitmap trueColour(std::string name, unsigned bits, std::int32_t width, std::int32_t height,
                        std::vector<std::uint32_t> masks = {}) {
    // The seed comes from bits and width, as 16*13 + 3 = 211 for the 16-bit 3x2 picture.
    Rows rows = colourRows(width, height, bits * 13 + width);
    for (auto& row : rows)
        for (auto& v : row) {
            if (bits == 16 && masks.empty()) {  // 5-5-5
                // Keeps the top 5 bits of each channel: white 0xFFFFFF becomes 0x7C00 | 0x3E0 |
                // 0x1F = 0x7FFF.
                v = ((v >> 19) & 0x1F) << 10 | ((v >> 11) & 0x1F) << 5 | ((v >> 3) & 0x1F);
            } else if (bits == 16) {  // 5-6-5
                v = ((v >> 19) & 0x1F) << 11 | ((v >> 10) & 0x3F) << 5 | ((v >> 3) & 0x1F);
            }
        }
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = static_cast<std::uint16_t>(bits);
    // 3 marks bit fields; 24- and 32-bit values stay 0xRRGGBB as drawn.
    f.compression = masks.empty() ? 0 : 3;
    f.masks = std::move(masks);
    f.pixels = packRows(rows, bits);
    return {std::move(name), buildBmp(f)};
}

}  // namespace

// Widths such as 13 at 1 bit or 7 at 2 bits leave a row's last byte partly filled, while 1x1 and
// 1x6 cover a single pixel and a single column.
std::vector<SampleBitmap> sampleBitmaps() {
    std::vector<SampleBitmap> out;
    out.push_back(paletted("1-bit 13x3", 1, 13, 3, 2));
    out.push_back(paletted("1-bit 16x2", 1, 16, 2, 2));
    out.push_back(paletted("2-bit 7x3", 2, 7, 3, 4));
    out.push_back(paletted("4-bit 9x4", 4, 9, 4, 16));
    out.push_back(paletted("4-bit 8x5", 4, 8, 5, 16));
    out.push_back(paletted("8-bit 1x1", 8, 1, 1, 1));
    out.push_back(paletted("8-bit 1x6", 8, 1, 6, 6));
    out.push_back(paletted("8-bit 256 colours 16x17", 8, 16, 17, 256));
    out.push_back(runLength("RLE8 5x3", 8, 5, 3));
    out.push_back(runLength("RLE4 7x2", 4, 7, 2));
    out.push_back(runLength("RLE4 24x3", 4, 24, 3));
    out.push_back(trueColour("16-bit 5-5-5 3x2", 16, 3, 2));
    out.push_back(trueColour("16-bit 5-6-5 8x3", 16, 8, 3, {0xF800, 0x07E0, 0x001F}));
    out.push_back(trueColour("24-bit 11x3", 24, 11, 3));
    out.push_back(trueColour("24-bit 16x2", 24, 16, 2));
    out.push_back(trueColour("24-bit 1x1", 24, 1, 1));
    out.push_back(trueColour("32-bit 5x5", 32, 5, 5));
    out.push_back(trueColour("32-bit bit fields 8x2", 32, 8, 2, {0xFF0000, 0x00FF00, 0x0000FF}));
    return out;
}

}  // namespace quintarel::testing
