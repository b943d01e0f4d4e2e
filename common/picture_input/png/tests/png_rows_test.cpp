// Rows read one at a time give readPng's pixels for every colour type and
// depth, and fail where and as readPng fails.
#include "png_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform_error.h"
#include "png_builder.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;
using Bytes = std::vector<std::uint8_t>;

// Each returned reader copies the next bytes of its own copy of the file and advances a shared
// position. At the end it returns 0, and size minus position never goes below zero because the
// position moves only by what was copied.
ReadBytes fromMemory(Bytes file) {
    auto bytes = std::make_shared<Bytes>(std::move(file));
    auto at = std::make_shared<std::size_t>(0);
    return [bytes, at](std::uint8_t* into, std::size_t size) {
        const std::size_t count = std::min(size, bytes->size() - *at);
        if (count) std::memcpy(into, bytes->data() + *at, count);
        *at += count;
        return count;
    };
}

// Holds the decoded pixels, or the PlatformError's message; an empty failure means decoding
// succeeded.
struct Outcome {
    std::vector<std::uint32_t> pixels;
    std::string failure;
};

// Decodes the file in one decodePng call and keeps width times height pixels, the reference the
// rows must match.
Outcome whole(const Bytes& file, AlphaRule rule) {
    Outcome o;
    try {
        const WorkingPicture picture = decodePng(file, rule);
        o.pixels.assign(
            picture.pixelData(),
            picture.pixelData() + std::size_t(picture.width()) * std::size_t(picture.height()));
    } catch (const PlatformError& e) {
        o.failure = e.what();
    }
    return o;
}

// Row by row, two rows at a time where there are two.
Outcome rowByRow(const Bytes& file, AlphaRule rule) {
    Outcome o;
    try {
        const auto rows = openPngRows(fromMemory(file), rule);
        // A refusal throws something other than PlatformError, so it escapes the catch below and
        // fails the test instead of being recorded as a failure.
        if (!rows) throw std::logic_error("refused");
        const auto width = std::size_t(rows->width());
        const auto height = std::size_t(rows->height());
        o.pixels.resize(width * height);
        // For the 9-row pictures below, calls start at rows 0, 2, 4, 6 and 8, and the last one
        // reads min(2, 9 - 8) = 1 row.
        for (std::size_t row = 0; row < height; row += 2)
            rows->readRows(std::min<std::size_t>(2, height - row), o.pixels.data() + row * width);
    } catch (const PlatformError& e) {
        o.failure = e.what();
    }
    return o;
}

TEST(PngRows, EveryColourTypeAndDepthAsTheWholePicture) {
    struct Case {
        int colourType;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const auto& c : cases)
        for (const int depth : c.depths)
            for (const AlphaRule& rule :
                 {AlphaRule(TransparentAs::Stored), AlphaRule(TransparentAs::Clear, 200)}) {
                SCOPED_TRACE("colour type " + std::to_string(c.colourType) + ", depth " +
                             std::to_string(depth));
                PngPicture p = samplePng(c.colourType, depth, false, 11, 9);
                // Gives the first three palette entries opaque, fully clear and part alpha, so
                // both rules have transparency to act on.
                if (c.colourType == 3) p.paletteAlpha = {255, 0, 100};
                const Bytes file = pngFile(p);
                const Outcome expected = whole(file, rule);
                // The whole-picture decode must succeed first, or matching it would prove nothing.
                ASSERT_EQ(expected.failure, "");
                const Outcome got = rowByRow(file, rule);
                EXPECT_EQ(got.failure, "");
                EXPECT_TRUE(got.pixels == expected.pixels);
            }
}

TEST(PngRows, InterlacedIsLeftToTheWholePicture) {
    // With the third argument true the picture is interlaced, and openPngRows answers with a null
    // pointer rather than rows.
    EXPECT_EQ(openPngRows(fromMemory(pngFile(samplePng(2, 8, true, 5, 5)))), nullptr);
}

// Cut anywhere, damaged after the image: the rows fail with readPng's message.
TEST(PngRows, ADamagedFileFailsAsTheWholePicture) {
    const Bytes file = pngFile(samplePng(6, 8, false, 40, 30));
    std::vector<Bytes> damaged;
    for (const std::size_t keep :
         {std::size_t{20}, std::size_t{60}, file.size() / 2, file.size() - 12, file.size() - 1})
        damaged.emplace_back(file.begin(), file.begin() + std::ptrdiff_t(keep));
    damaged.push_back(file);
    damaged.back().back() ^= 0x55;  // IEND's CRC
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Outcome expected = whole(damaged[i], TransparentAs::Stored);
        // Each damaged copy must really fail as a whole, so the rows are held to an actual
        // message.
        ASSERT_NE(expected.failure, "");
        EXPECT_EQ(rowByRow(damaged[i], TransparentAs::Stored).failure, expected.failure);
    }
}

}  // namespace
}  // namespace quintarel
