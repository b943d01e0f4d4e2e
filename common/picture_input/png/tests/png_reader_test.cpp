/*
 * Tests decodePng and readPng: every colour type and depth, the transparency rules, damaged files
 * and the messages they fail with, the plain in-memory path against libpng's own reading, faults
 * in the inflated rows, running out of memory and a failing source. Helpers build files either
 * through the PNG builder or chunk by chunk with chosen filter bytes, some with rewritten IHDR
 * fields. Failures are compared as the English message joined with message()'s default text.
 */
#include "png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "address_space_limit.h"
#include "bmp_reader.h"
#include "expect_throw_message.h"
#include "fixtures.h"
#include "png_builder.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Pixels in row-major order, so two pictures of the same size compare pixel for pixel.
std::vector<PixelColour> pixelsOf(const WorkingPicture& picture) {
    std::vector<PixelColour> out;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            out.push_back(picture.readPixel(column, row));
    return out;
}

TEST(PngReader, EveryColourTypeAndDepthReadsAsStored) {
    struct Case {
        int colourType;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    // Every colour type with each depth PNG allows for it, both plain and interlaced.
    for (const auto& c : cases)
        for (const int depth : c.depths)
            for (const bool interlaced : {false, true}) {
                PngPicture p = samplePng(c.colourType, depth, interlaced, 11, 9);
                p.colourChunks = true;  // gamma, chromaticities and background change nothing
                const WorkingPicture picture = decodePng(pngFile(p));
                ASSERT_EQ(picture.kind(), PictureKind::Bitmap);
                EXPECT_EQ(picture.width(), 11);
                EXPECT_EQ(picture.height(), 9);
                EXPECT_EQ(pixelsOf(picture), pixelsOf(storedPixels(p)))
                    << "colour type " << c.colourType << ", depth " << depth
                    << (interlaced ? ", interlaced" : "");
            }
}

TEST(PngReader, TransparentPixelsReadAsStoredOrAsAskedFor) {
    // RGBA: the middle pixel is transparent red, the last half-transparent blue.
    const PngPicture rgba =
        pngPicture(6, 8, false, 3, 1, {0, 255, 0, 255, 255, 0, 0, 0, 0, 0, 255, 128});
    // A palette whose entry 1 is transparent; grey and RGB whose tRNS sample is.
    PngPicture palette = pngPicture(3, 8, false, 3, 1, {0, 1, 2});
    palette.palette = {{1, 2, 3}, {200, 100, 50}, {7, 8, 9}};
    // Entry 0 is opaque, entry 1 transparent, and entry 2 has no alpha and stays opaque; the
    // middle pixel, index 1, is stored as (200, 100, 50).
    palette.paletteAlpha = {255, 0};
    // At depth 4, sample 5 widens to 5 * 17 = 0x55 and 15 to 0xFF, which gives the expected
    // 0x555555 and White.
    PngPicture grey = pngPicture(0, 4, false, 3, 1, {15, 5, 0});
    grey.transparentSample = std::array<std::uint16_t, 3>{5, 0, 0};
    PngPicture rgb16 =
        pngPicture(2, 16, true, 3, 1, {0, 0, 0, 0x1234, 0x5678, 0x9ABC, 0xFFFF, 0, 0});
    // The key matches the middle pixel in all 16 bits; its stored colour keeps the high bytes
    // 0x12, 0x56 and 0x9A.
    rgb16.transparentSample = std::array<std::uint16_t, 3>{0x1234, 0x5678, 0x9ABC};
    struct Case {
        const char* name;
        PngPicture png;
        PixelColour stored;  // of the middle pixel
        PixelColour neighbour;
    };
    const Case cases[] = {
        {"rgba", rgba, Red, rgb(0x00FF00)},
        {"palette", palette, rgb(0xC86432), rgb(0x010203)},
        {"grey", grey, rgb(0x555555), White},
        {"rgb16", rgb16, rgb(0x12569A), Black},
    };
    for (const auto& c : cases) {
        const auto file = pngFile(c.png);
        const WorkingPicture stored = decodePng(file);
        EXPECT_EQ(stored.readPixel(1, 0), c.stored) << c.name;
        EXPECT_EQ(stored.readPixel(0, 0), c.neighbour) << c.name;
        // Only the transparent middle pixel takes the asked-for colour; the neighbour in the check
        // after it keeps its stored one.
        EXPECT_EQ(decodePng(file, TransparentAs::White).readPixel(1, 0), White) << c.name;
        EXPECT_EQ(decodePng(file, TransparentAs::Black).readPixel(1, 0), Black) << c.name;
        EXPECT_EQ(decodePng(file, TransparentAs::White).readPixel(0, 0), c.neighbour) << c.name;
    }
    // Only alpha 0 counts as transparent.
    EXPECT_EQ(decodePng(pngFile(rgba), TransparentAs::White).readPixel(2, 0), Blue);
}

// A PNG with its IHDR rewritten (and its CRC made right again).
std::vector<std::uint8_t> withHeaderOf(std::vector<std::uint8_t> file, std::uint32_t width,
                                       std::uint32_t height, std::uint8_t depth = 8) {
    // Writes big-endian. Width sits at 16 (signature 8, length 4, type 4), height at 20 and depth
    // at 24, and the CRC over the type and 13 data bytes from offset 12 goes at 29.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    file[24] = depth;
    put(29, static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17)));
    return file;
}

std::vector<std::uint8_t> withHeader(std::uint32_t width, std::uint32_t height,
                                     std::uint8_t depth = 8) {
    // A 2 x 2 8-bit RGB picture of twelve samples, whose IDAT stays unchanged behind whatever
    // header is written.
    return withHeaderOf(pngFile(pngPicture(2, 8, false, 2, 2, std::vector<std::uint16_t>(12, 7))),
                        width, height, depth);
}

std::string failureOf(const std::vector<std::uint8_t>& file) {
    try {
        decodePng(file);
    } catch (const PlatformError& e) {
        // The message in English, then as message() gives it without a language.
        return e.message(messages::Language::English) + " | " + e.message();
    }
    return "no failure";
}

TEST(PngReader, DamagedFilesFailWithWhatIsWrong) {
    const auto good = pngFile(samplePng(2, 8, false, 11, 9));
    // The last chunk is IEND (12 bytes); before it the last IDAT's CRC, and
    // before that the end of its compressed data, the zlib check value.
    const std::size_t idatCrc = good.size() - 16;
    // good.size() - 16 is the first CRC byte of the last IDAT, so badCrc damages a CRC and badData
    // the last byte of the zlib check value.
    auto badCrc = good;
    badCrc.at(idatCrc) ^= 0x40;
    auto badData = good;
    badData.at(idatCrc - 1) ^= 0x40;
    auto badSignature = good;
    badSignature[1] = 'Q';
    auto headerNotFirst = good;
    // Offset 12 is the first letter of the first chunk's type, so IHDR reads as XHDR.
    headerNotFirst[12] = 'X';
    // The IDAT of a one-row picture behind a header that claims two rows.
    auto oneRow = pngFile(samplePng(2, 8, false, 11, 1));
    // Two rows claimed over one row's data: the header is valid, but the rows run out.
    oneRow = withHeaderOf(oneRow, 11, 2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string failure;
    };
    const Case cases[] = {
        {"crc", badCrc,
         "CRC error in the PNG's IDAT chunk | PNG の IDAT チャンクの CRC が一致しません"},
        {"compressed data", badData, "the PNG image is invalid | PNG イメージが不正です"},
        {"cut in the header",
         {good.begin(), good.begin() + 20},
         "the PNG file is cut short | PNG ファイルが途中で終わっています"},
        {"cut in the image",
         {good.begin(), good.begin() + 60},
         "the PNG file is cut short | PNG ファイルが途中で終わっています"},
        {"cut before IEND",
         {good.begin(), good.end() - 6},
         "the PNG file is cut short | PNG ファイルが途中で終わっています"},
        {"signature", badSignature,
         "not a PNG file: the signature is wrong | PNG の署名がありません"},
        {"empty", {}, "the PNG file is cut short | PNG ファイルが途中で終わっています"},
        {"too wide", withHeader(65536, 1),
         "the PNG picture is too large (65536 x 1) | PNG イメージが大きすぎます (65536 x 1)"},
        {"too many pixels", withHeader(16384, 16385),
         "the PNG picture is too large (16384 x 16385) | PNG イメージが大きすぎます (16384 x "
         "16385)"},
        {"huge", withHeader(0x7FFFFFFF, 0x7FFFFFFF),
         "the PNG picture is too large (2147483647 x 2147483647) | PNG イメージが大きすぎます "
         "(2147483647 x 2147483647)"},
        {"zero width", withHeader(0, 2), "the PNG header is invalid | PNG のヘッダーが不正です"},
        {"bit depth 3", withHeader(2, 2, 3),
         "the PNG header is invalid | PNG のヘッダーが不正です"},
        {"IHDR not first", headerNotFirst, "the PNG header is invalid | PNG のヘッダーが不正です"},
        {"one row of many", oneRow,
         "the PNG image data ends before the last row | PNG の画像データが足りません"},
    };
    // The 65535 x 1 header passes the size check and fails only on its 2 x 2 image data.
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.file), c.failure) << c.name;
    // The largest pictures allowed still start to read: the image data is missing.
    EXPECT_EQ(failureOf(withHeader(65535, 1)),
              "the PNG image data ends before the last row | PNG の画像データが足りません");
}

// A PNG put together by hand: its rows' filter bytes and samples as given,
// compressed whole and cut into IDAT chunks of `idatBytes`, with the chunks
// given before the image data.
struct Chunk {
    // badCrc writes the CRC's complement, a value that never matches.
    std::string type;
    std::vector<std::uint8_t> data;
    bool badCrc = false;
};

// Length, type, data, then a CRC over type and data, as a PNG chunk is laid out.
void appendChunk(std::vector<std::uint8_t>& file, const Chunk& chunk) {
    const auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
    };
    put(static_cast<std::uint32_t>(chunk.data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), chunk.type.begin(), chunk.type.end());
    file.insert(file.end(), chunk.data.begin(), chunk.data.end());
    auto crc = static_cast<std::uint32_t>(
        crc32(0, file.data() + typeAt, static_cast<uInt>(chunk.data.size() + 4)));
    put(chunk.badCrc ? ~crc : crc);
}

std::vector<std::uint8_t> handMadePng(int colourType, std::uint32_t width, std::uint32_t height,
                                      const std::vector<std::uint8_t>& rows,
                                      const std::vector<Chunk>& before, std::size_t idatBytes,
                                      const std::vector<Chunk>& after = {}) {
    std::vector<std::uint8_t> file(std::begin(PngSignature), std::end(PngSignature));
    std::vector<std::uint8_t> header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        header[4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // Depth 8; the zero-filled header leaves compression, filter and interlace at 0, so the file
    // is of the plain kind.
    header[8] = 8;
    header[9] = static_cast<std::uint8_t>(colourType);
    appendChunk(file, {"IHDR", header});
    for (const auto& chunk : before) appendChunk(file, chunk);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> compressed(size);
    compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    compressed.resize(size);
    // With idatBytes 7 the data spreads over many IDATs, which the plain path must join.
    for (std::size_t at = 0; at < compressed.size(); at += idatBytes) {
        const std::size_t end = std::min(compressed.size(), at + idatBytes);
        appendChunk(file, {"IDAT",
                           {compressed.begin() + static_cast<std::ptrdiff_t>(at),
                            compressed.begin() + static_cast<std::ptrdiff_t>(end)}});
    }
    for (const auto& chunk : after) appendChunk(file, chunk);
    appendChunk(file, {"IEND", {}});
    return file;
}

// Rows of pseudo-random samples, row y filtered by filter y % 5 (the filter
// bytes are what the decoder undoes; the samples need not be a real encoding).
std::vector<std::uint8_t> filteredRows(std::size_t width, std::size_t height, std::size_t channels,
                                       int paletteSize = 256) {
    std::vector<std::uint8_t> rows;
    // A fixed seed gives the same bytes on every run.
    std::uint32_t seed = 12345;
    for (std::size_t y = 0; y < height; ++y) {
        // Rows 0 to 4 take filters None, Sub, Up, Average and Paeth, and then the cycle repeats.
        rows.push_back(static_cast<std::uint8_t>(y % 5));
        for (std::size_t i = 0; i < width * channels; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Raw bytes stay below paletteSize; unfiltering can still make larger values.
            rows.push_back(static_cast<std::uint8_t>((seed >> 16) % paletteSize));
        }
    }
    return rows;
}

// Every plain file (8 bits a sample, not interlaced) reads as libpng reads
// it: the same file with an ancillary chunk whose CRC is wrong, which libpng
// skips, is read by libpng alone.
TEST(PngReader, PlainFilesReadAsLibpngReadsThem) {
    std::vector<std::uint8_t> palette(7 * 3);
    // Seven entries, each byte i * 37 wrapped to 8 bits.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 37);
    struct Case {
        const char* name;
        int colourType;
        std::size_t channels;
        std::vector<Chunk> chunks;
        int sampleRange = 256;
    };
    const Case cases[] = {
        {"grey", 0, 1, {}},
        {"grey, tRNS", 0, 1, {{"tRNS", {0, 9}}}, 16},
        {"rgb", 2, 3, {{"gAMA", {0, 0, 0xB1, 0x8F}}}},
        {"rgb, tRNS", 2, 3, {{"tRNS", {0, 1, 0, 2, 0, 3}}}, 4},
        {"palette of 7, indices past it", 3, 1, {{"PLTE", palette}}, 9},
        {"palette, tRNS", 3, 1, {{"PLTE", palette}, {"tRNS", {0, 128, 255}}}, 7},
        {"grey and alpha", 4, 2, {}},
        {"rgba", 6, 4, {{"tEXt", {'a', 0, 'b'}}}},
    };
    for (const auto& c : cases)
        for (const std::size_t idatBytes : {std::size_t{1} << 20, std::size_t{7}}) {
            const auto rows = filteredRows(13, 11, c.channels, c.sampleRange);
            const auto plain = handMadePng(c.colourType, 13, 11, rows, c.chunks, idatBytes);
            const auto byLibpng = handMadePng(c.colourType, 13, 11, rows, c.chunks, idatBytes,
                                              {{"tEXt", {'x', 0, 'y'}, true}});
            // Both the stored pixels and those with transparency made white must match libpng's.
            for (const AlphaRule rule : {TransparentAs::Stored, TransparentAs::White}) {
                const WorkingPicture picture = decodePng(plain, rule);
                ASSERT_EQ(picture.width(), 13) << c.name;
                EXPECT_EQ(pixelsOf(picture), pixelsOf(decodePng(byLibpng, rule)))
                    << c.name << ", IDAT chunks of " << idatBytes;
            }
        }
}

// Faults found past the chunks (in the inflated rows) are said as libpng says
// them, also when the image data came in many chunks.
TEST(PngReader, PlainFilesDamagedInTheirRowsFailAsLibpngSays) {
    auto badFilter = filteredRows(13, 11, 3);
    // With 13 RGB pixels a row takes 40 bytes, so row 3's filter byte is at 120; 5 is not a PNG
    // filter.
    badFilter.at(3 * (13 * 3 + 1)) = 5;  // row 3's filter byte
    const auto rows = filteredRows(13, 11, 3);
    // Dropping 40 bytes removes exactly one row, so the data inflates short.
    const std::vector<std::uint8_t> shortRows(rows.begin(), rows.end() - 40);
    auto longRows = rows;
    longRows.insert(longRows.end(), 40, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rows;
        std::string failure;
    };
    const Case cases[] = {
        {"filter byte 5", badFilter, "the PNG image is invalid | PNG イメージが不正です"},
        {"rows short", shortRows,
         "the PNG image data ends before the last row | PNG の画像データが足りません"},
    };
    for (const auto& c : cases)
        for (const std::size_t idatBytes : {std::size_t{1} << 20, std::size_t{7}})
            EXPECT_EQ(failureOf(handMadePng(2, 13, 11, c.rows, {}, idatBytes)), c.failure)
                << c.name << ", IDAT chunks of " << idatBytes;
    // Data past the last row is libpng's to pass over.
    const auto passedOver = decodePng(handMadePng(2, 13, 11, longRows, {}, 7));
    EXPECT_EQ(pixelsOf(passedOver), pixelsOf(decodePng(handMadePng(2, 13, 11, rows, {}, 7))));
}

// A row buffer libpng cannot have (a 65535-pixel row is 256 KiB) is the
// program's own out-of-memory failure, not a damaged picture.
TEST(PngReader, LibpngRunningOutOfMemoryIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the limit";
#else
    // A single RGBA row of 65535 pixels, the widest the reader accepts.
    const auto file =
        pngFile(pngPicture(6, 8, false, 65535, 1, std::vector<std::uint16_t>(65535 * 4)));
    std::string failure;
    {
        // The limit holds only inside this scope, so the comparison below runs without it.
        const AddressSpaceLimit limit(128 * 1024);
#if defined(_WIN32)
        GTEST_SKIP() << "Windows cannot limit a process's address space";
#endif
        ASSERT_TRUE(limit.active());
        failure = failureOf(file);
    }
    EXPECT_EQ(failure, "out of memory | メモリが足りません");
#endif
}

TEST(PngReader, SourceFailureIsAReadError) {
    // A source that throws on its first read.
    const ReadBytes failing = [](std::uint8_t*, std::size_t) -> std::size_t {
        throw PlatformError(messages::StreamReadError);
    };
    // The source's PlatformError reaches the caller with its own message.
    EXPECT_THROW_MSG(readPng(failing), PlatformError, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
}

}  // namespace
}  // namespace quintarel
