/*
 * Tests openApng on apngasm-made fixtures whose frames were extracted as PAM files, and on
 * animated PNGs built chunk by chunk here so that one chunk can be spoilt. fromBytes turns a
 * string into a ReadBytes source, and everyFrame pulls each frame and its delay until next()
 * returns false. refusal turns a thrown PlatformError into its English message. apngChunks lays
 * out a whole animation, and fileOf adds the signature, lengths and true CRCs. A changed chunk
 * therefore passes the CRC check and reaches the check the test aims at.
 */
#include "apng_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "address_space_limit.h"
#include "fixtures.h"
#include "netpbm_reader.h"
#include "platform_error.h"
#include "png_builder.h"
#include "png_chunks.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

ReadBytes fromBytes(std::string bytes) {
    // The lambda's call operator is const, so the read position sits behind a shared pointer;
    // every copy of the source shares it and advances it.
    auto at = std::make_shared<std::size_t>(0);
    return [bytes = std::move(bytes), at](std::uint8_t* into, std::size_t size) {
        // *at never passes bytes.size(), so count is at most what is left, and it is 0 at the end.
        const std::size_t count = std::min(size, bytes.size() - *at);
        std::memcpy(into, bytes.data() + *at, count);
        *at += count;
        return count;
    };
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUINTAREL_APNG_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<PixelColour> pixelsOf(const WorkingPicture& picture) {
    // Pixels go in row order, top row first, so that two pictures compare as vectors.
    std::vector<PixelColour> pixels;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.readPixel(x, y));
    return pixels;
}

struct Frames {
    std::vector<WorkingPicture> pictures;
    std::vector<std::int32_t> delays;
};

Frames everyFrame(const std::string& bytes, AlphaRule rule) {
    Frames frames;
    const auto source = openApng(fromBytes(bytes));
    // A still PNG gives no source, and so no frames.
    if (!source) return frames;
    WorkingPicture frame;
    FrameFacts facts;
    // The same frame and facts are handed to each call, and each picture is copied into the list
    // before the next call.
    while (source->next(&frame, rule, facts)) {
        frames.pictures.push_back(frame);
        frames.delays.push_back(facts.delayMs);
    }
    return frames;
}

std::string refusal(const std::string& bytes) {
    try {
        everyFrame(bytes, TransparentAs::Clear);
    } catch (const PlatformError& e) {
        return std::string(e.message(messages::Language::English));
    }
    // An empty string means the file was read to its end without an error.
    return {};
}

// An animated PNG put together chunk by chunk, so that a test can spoil one.
struct Chunk {
    std::string type;
    std::string data;
};

std::string be32(std::uint32_t value) {
    std::string bytes(4, '\0');
    png::putBigEndian32(reinterpret_cast<std::uint8_t*>(bytes.data()), value);
    return bytes;
}

std::string fileOf(const std::vector<Chunk>& chunks) {
    std::string bytes(reinterpret_cast<const char*>(PngSignature), sizeof PngSignature);
    for (const Chunk& chunk : chunks) {
        // The CRC is taken over type and data with the length left out, as ChunkReader checks it.
        const std::string body = chunk.type + chunk.data;
        const std::uint32_t crc = png::crc32Update(
            png::Crc32Start, reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
        bytes += be32(static_cast<std::uint32_t>(chunk.data.size())) + body +
                 be32(png::crc32Finish(crc));
    }
    return bytes;
}

// The IDAT data of an RGBA picture of the given pixels (red, green, blue, alpha each).
std::string imageData(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> rgba) {
    const std::vector<std::uint8_t> file =
        pngFile(pngPicture(6, 8, false, width, height, std::move(rgba)));
    std::string data;
    // Walks the encoded file's chunks from just after the 8-byte signature and joins the data of
    // every IDAT. Each chunk takes 12 bytes of length, type and CRC beyond its data.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = png::bigEndian32(file.data() + at);
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0)
            data.append(reinterpret_cast<const char*>(file.data() + at + 8), length);
        at += 12 + length;
    }
    return data;
}

struct Frame {
    std::uint32_t width, height, left, top;
    std::uint8_t disposal = 0, blending = 0;
    std::vector<std::uint16_t> rgba;  // width x height pixels
};

// The file's header, acTL, and each frame's fcTL and data (the first frame's
// as the image's IDAT), then IEND.
std::vector<Chunk> apngChunks(std::uint32_t width, std::uint32_t height,
                              const std::vector<Frame>& frames) {
    // IHDR gives width, height, bit depth 8 and colour type 6, then zero compression, filter and
    // interlace. acTL gives the frame count and 0 plays.
    std::vector<Chunk> chunks{
        {"IHDR", be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5)},
        {"acTL", be32(static_cast<std::uint32_t>(frames.size())) + be32(0)}};
    // fcTL and fdAT share one sequence count, and the first frame's IDAT takes none. For two
    // frames this gives fcTL 0, IDAT, fcTL 1, fdAT 2. The chunks then sit at 0 IHDR, 1 acTL, 2-3
    // frame 0, 4-5 frame 1 and 6 IEND, which the spoilt cases below index.
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // The delay bytes are a numerator of 1 over a denominator of 10, so each frame lasts 100
        // ms. The last two bytes are disposal and blending.
        chunks.push_back({"fcTL", be32(sequence++) + be32(f.width) + be32(f.height) + be32(f.left) +
                                      be32(f.top) + std::string("\0\x01\0\x0A", 4) +
                                      static_cast<char>(f.disposal) +
                                      static_cast<char>(f.blending)});
        // Each frame's data is encoded as a PNG of the frame's own size.
        const std::string data = imageData(static_cast<std::int32_t>(f.width),
                                           static_cast<std::int32_t>(f.height), f.rgba);
        if (i == 0)
            chunks.push_back({"IDAT", data});
        else
            chunks.push_back({"fdAT", be32(sequence++) + data});
    }
    chunks.push_back({"IEND", ""});
    return chunks;
}

TEST(ApngFrames, FramesAreComposedAsApngdisExtractsThem) {
    // Made by apngasm from the same five frames: RGBA, palette with tRNS, and
    // with the first frame kept out of the animation as the image alone.
    const struct {
        const char* name;
        std::size_t count;
        std::int32_t delayMs;
    } cases[] = {{"rgba", 5, 100}, {"palette", 5, 200}, {"hidden", 4, 30}};
    for (const auto& c : cases) {
        const Frames frames =
            everyFrame(fixture(std::string(c.name) + ".png"), TransparentAs::Clear);
        // In the hidden file the first of the five frames is the image alone, so four frames come
        // out.
        ASSERT_EQ(frames.pictures.size(), c.count) << c.name;
        EXPECT_EQ(frames.delays, std::vector<std::int32_t>(c.count, c.delayMs)) << c.name;
        for (std::size_t i = 0; i < frames.pictures.size(); ++i) {
            const std::string pam = fixture(std::string(c.name) + "-" + std::to_string(i) + ".pam");
            const WorkingPicture expected = readNetpbm(fromBytes(pam), TransparentAs::Clear);
            EXPECT_EQ(frames.pictures[i].width(), 6);
            EXPECT_EQ(frames.pictures[i].height(), 4);
            EXPECT_EQ(pixelsOf(frames.pictures[i]), pixelsOf(expected)) << c.name << " frame " << i;
        }
    }
}

TEST(ApngFrames, ASurveyReadsEveryFramesFactsWithoutDrawing) {
    // A survey hands next() no picture, yet it still goes through every frame: the hidden fixture
    // gives the same four frames as when they are drawn.
    const auto source = openApng(fromBytes(fixture("hidden.png")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width(), 6);
    EXPECT_EQ(source->height(), 4);
    FrameFacts facts;
    int count = 0;
    while (source->next(nullptr, TransparentAs::Stored, facts)) ++count;
    EXPECT_EQ(count, 4);
}

TEST(ApngFrames, APngWithoutAnimationIsNoneAndStaysAStillPicture) {
    const std::vector<std::uint8_t> still = pngFile(samplePng(6, 8, false, 3, 2));
    std::string bytes(still.begin(), still.end());
    EXPECT_EQ(openApng(fromBytes(bytes)), nullptr);
    // An ancillary chunk's CRC error is passed over, as libpng passes over it.
    std::string text = fileOf({{"tEXt", std::string("a\0b", 3)}});
    text.back() ^= 1;
    // Inserted after the 8-byte signature and the 25-byte IHDR chunk, which is 13 bytes of data
    // inside 12 of length, type and CRC.
    bytes.insert(8 + 25, text.substr(8));
    EXPECT_EQ(openApng(fromBytes(bytes)), nullptr);
    EXPECT_EQ(
        decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            .width(),
        3);
}

// Half-transparent red over opaque blue: the weights of each, as straight alpha.
TEST(ApngFrames, BlendingOverAndEachDisposalAreAppliedOnTheScreen) {
    const std::vector<std::uint16_t> blueBlue{0, 0, 255, 255, 0, 0, 255, 255};
    const std::vector<Frame> frames{
        {2, 1, 0, 0, 0, 0, blueBlue},
        // Over the blue: clear pixels change nothing, half red mixes.
        {2, 1, 0, 0, 2, 1, {255, 0, 0, 128, 0, 255, 0, 0}},
        // Drawn where frame 1 was put back, then cleared to transparent black.
        {1, 1, 1, 0, 1, 0, {0, 255, 0, 255}},
        {1, 1, 0, 0, 0, 1, {255, 255, 255, 0}},
    };
    // Frame 1 blends over the blue with red of alpha 128, giving 128 of red and 255 - 128 = 127 of
    // blue; its pixel of alpha 0 leaves blue. Frame 1 is then put back, so frame 2 draws green at
    // x 1 on blue and blue.
    const Frames got = everyFrame(fileOf(apngChunks(2, 1, frames)), TransparentAs::Stored);
    ASSERT_EQ(got.pictures.size(), 4u);
    const auto colour = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        // Red goes in the low byte, green above it and blue above that.
        return static_cast<PixelColour>(r | g << 8 | b << 16);
    };
    EXPECT_EQ(pixelsOf(got.pictures[0]), (std::vector{colour(0, 0, 255), colour(0, 0, 255)}));
    EXPECT_EQ(pixelsOf(got.pictures[1]), (std::vector{colour(128, 0, 127), colour(0, 0, 255)}));
    EXPECT_EQ(pixelsOf(got.pictures[2]), (std::vector{colour(0, 0, 255), colour(0, 255, 0)}));
    // After frame 2, x 1 is cleared to transparent black, and frame 3's fully transparent white
    // over x 0 changes nothing. The file is read with TransparentAs::Clear so that x 1 compares
    // with ClearPixel.
    const Frames clear = everyFrame(fileOf(apngChunks(2, 1, frames)), TransparentAs::Clear);
    EXPECT_EQ(pixelsOf(clear.pictures[3]),
              (std::vector{PixelColour{colour(0, 0, 255)}, ClearPixel}));
}

TEST(ApngFrames, HostileFilesGetTheirMessageWithinSmallMemory) {
    const std::vector<std::uint16_t> red{255, 0, 0, 255};
    const Frame one{1, 1, 0, 0, 0, 0, red};
    const auto file = [&](std::uint32_t w, std::uint32_t h, const std::vector<Frame>& frames) {
        return fileOf(apngChunks(w, h, frames));
    };
    // Spoils the two-frame 2 x 1 animation, whose frame 1 is one pixel at x 1, using the chunk
    // indices set out in apngChunks.
    const auto spoilt = [&](const std::function<void(std::vector<Chunk>&)>& spoil) {
        std::vector<Chunk> chunks = apngChunks(
            2, 1, {{2, 1, 0, 0, 0, 0, {0, 0, 0, 255, 0, 0, 0, 255}}, {1, 1, 1, 0, 0, 0, red}});
        spoil(chunks);
        return fileOf(chunks);
    };
    const std::string good = file(1, 1, {one, one});
    // A frame of two rows whose data holds one.
    std::vector<Chunk> shortData =
        apngChunks(1, 2, {{1, 2, 0, 0, 0, 0, {0, 0, 0, 255, 0, 0, 0, 255}}});
    // Chunk 3, the IDAT, is replaced by the data of a single row.
    shortData[3].data = imageData(1, 1, red);
    std::string badCrc = good;
    // IEND takes the last 12 bytes, so size - 13 is the last byte of the fdAT's CRC.
    badCrc[badCrc.size() - 13] ^= 1;  // the last fdAT's CRC
    // The three cuts end inside the signature, inside the last fdAT's CRC, and further back. In
    // frame 1's fcTL (c[4]), offset 4 is the width and the last byte is blending, where 2 names
    // neither source nor over. Popping a byte leaves the fcTL one short. In the fdAT (c[5]), byte
    // 3 is the sequence number's low byte. The swap puts the fdAT before its fcTL.
    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, 5), "the PNG file is cut short"},
        {good.substr(0, good.size() - 14), "the PNG file is cut short"},
        {good.substr(0, good.size() - 30), "the PNG file is cut short"},
        {file(65535, 65535, {one}), "the PNG picture is too large (65535 x 65535)"},
        {file(2, 1, {{2, 1, 0, 0, 0, 0, {0, 0, 0, 255, 0, 0, 0, 255}}, {1, 1, 2, 0, 0, 0, red}}),
         "APNG frame 1 lies outside the screen"},
        {spoilt([](auto& c) { c[4].data.replace(4, 4, be32(0)); }),
         "APNG frame 1 is 0 pixels wide or high"},
        {file(2, 1, {one}), "the APNG's first frame does not cover the screen"},
        {file(1, 1, std::vector<Frame>(10000, one)), "the animation has more than 4096 frames"},
        {badCrc, "CRC error in the PNG's fdAT chunk"},
        {spoilt([](auto& c) { c[1].data = be32(3) + be32(0); }),
         "the APNG holds fewer frames than its acTL chunk gives (2 of 3)"},
        {spoilt([](auto& c) { c[1].data = be32(1) + be32(0); }),
         "the APNG holds more frames than its acTL chunk gives (1)"},
        {spoilt([](auto& c) { c[1].data = be32(0) + be32(0); }),
         "the APNG's acTL chunk is invalid"},
        {spoilt([](auto& c) { c.erase(c.begin() + 5); }), "APNG frame 1 has no image data"},
        {spoilt([](auto& c) { std::swap(c[4], c[5]); }),
         "the APNG's chunks are out of order (sequence number)"},
        {spoilt([](auto& c) { c[5].data[3] = 9; }),
         "the APNG's chunks are out of order (sequence number)"},
        {spoilt([](auto& c) { c[4].data.pop_back(); }), "the APNG's fcTL chunk is invalid"},
        {spoilt([](auto& c) { c[4].data.back() = 2; }), "the APNG's fcTL chunk is invalid"},
        // The frame's data holds too few rows for its size.
        {fileOf(shortData), "the PNG image data ends before the last row"},
    };
    // The limit is set after the files are built, so only the reading is held to 64 MiB. A 65535 x
    // 65535 screen could not be allocated within that, so getting its size message shows the size
    // is refused first.
    const AddressSpaceLimit limit(std::size_t{64} << 20);
    if (!limit.active()) GTEST_SKIP() << "the address space could not be limited";
    for (const auto& [bytes, message] : cases) EXPECT_EQ(refusal(bytes), message) << bytes.size();
}

}  // namespace
}  // namespace quintarel
