/*
 * Tests GIF decoding through openGif and readGif, feeding bytes from memory through fromBytes.
 * Small GIFs are assembled byte by byte with gif() and Frame. Animations from fixture files are
 * compared frame by frame with Netpbm PAM fixtures read by readNetpbm. refusal and the
 * hostile-file table check that each malformed input yields its English message while the address
 * space is capped.
 */
#include "gif_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "address_space_limit.h"
#include "fixtures.h"
#include "netpbm_reader.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// The read position sits in a shared_ptr, so every copy of the returned callback advances the same
// position; at the end count is zero, which readFromSource takes as the end of the data.
ReadBytes fromBytes(std::string bytes) {
    auto at = std::make_shared<std::size_t>(0);
    return [bytes = std::move(bytes), at](std::uint8_t* into, std::size_t size) {
        const std::size_t count = std::min(size, bytes.size() - *at);
        std::memcpy(into, bytes.data() + *at, count);
        *at += count;
        return count;
    };
}

// A fixture that cannot be opened yields an empty string, which then fails when read as a GIF
// rather than here.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QUINTAREL_GIF_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Row-major, top row first, so equal vectors from equally sized pictures mean the same pixel at
// every position.
std::vector<PixelColour> pixelsOf(const WorkingPicture& picture) {
    std::vector<PixelColour> pixels;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.readPixel(x, y));
    return pixels;
}

// Every frame of an animation, as composed, and each one's delay.
struct Frames {
    std::vector<WorkingPicture> pictures;
    std::vector<std::int32_t> delays;
};

// One frame object is reused and copied into the list after each call, since next overwrites it
// with the whole composed screen.
Frames everyFrame(const std::string& bytes, AlphaRule rule) {
    Frames frames;
    const auto source = openGif(fromBytes(bytes));
    WorkingPicture frame;
    FrameFacts facts;
    while (source->next(&frame, rule, facts)) {
        frames.pictures.push_back(frame);
        frames.delays.push_back(facts.delayMs);
    }
    return frames;
}

// The English text of what reading every frame of `bytes` throws.
std::string refusal(const std::string& bytes) {
    // An empty string means nothing was thrown, so a case that reads cleanly fails its comparison.
    try {
        everyFrame(bytes, TransparentAs::Clear);
    } catch (const PlatformError& e) {
        return std::string(e.message(messages::Language::English));
    }
    return {};
}

// Little-endian: 300 gives the byte 0x2C, then 0x01.
std::string le16(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// One pixel of index 0 in LZW data of code size 2.
const std::string OnePixel("\x02\x02\x44\x01\x00", 5);

// A frame's rectangle on the screen and its image data, a single pixel unless other data is given.
struct Frame {
    int left, top, width, height;
    std::string data = OnePixel;
};

// A GIF of a global table of black and white and the given frames.
std::string gif(int width, int height, const std::vector<Frame>& frames, bool table = true) {
    std::string bytes = "GIF89a" + le16(width) + le16(height);
    // Without a table the header ends in three bytes instead of nine, leaving frames with no table
    // to draw with.
    bytes += table ? std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9)
                   : std::string("\x00\x00\x00", 3);
    // Each frame is written as ',', its four fields little-endian, a zero byte and its data; ';'
    // ends the file.
    for (const Frame& f : frames) {
        bytes += ',';
        for (const int field : {f.left, f.top, f.width, f.height}) bytes += le16(field);
        bytes += '\0';
        bytes += f.data;
    }
    return bytes + ";";
}

// Both fixtures must compose to the same six-by-four frames, with delays of 100 to 500 ms, whether
// colours come from the global table or from each frame's own.
TEST(GifFrames, FramesAreComposedAsImageMagickCoalescesThem) {
    for (const std::string name : {"global-table", "local-tables"}) {
        const Frames frames = everyFrame(fixture(name + ".gif"), TransparentAs::Clear);
        ASSERT_EQ(frames.pictures.size(), 5u) << name;
        EXPECT_EQ(frames.delays, (std::vector<std::int32_t>{100, 200, 300, 400, 500})) << name;
        for (std::size_t i = 0; i < frames.pictures.size(); ++i) {
            const std::string pam = fixture(name + "-" + std::to_string(i) + ".pam");
            const WorkingPicture expected = readNetpbm(fromBytes(pam), TransparentAs::Clear);
            EXPECT_EQ(frames.pictures[i].width(), 6);
            EXPECT_EQ(frames.pictures[i].height(), 4);
            EXPECT_EQ(pixelsOf(frames.pictures[i]), pixelsOf(expected)) << name << " frame " << i;
        }
    }
}

// With a null frame, next still reports each delay, so the survey counts all five frames.
TEST(GifFrames, ASurveyReadsEveryFramesFactsWithoutDrawing) {
    const auto source = openGif(fromBytes(fixture("global-table.gif")));
    EXPECT_EQ(source->width(), 6);
    EXPECT_EQ(source->height(), 4);
    FrameFacts facts;
    std::vector<std::int32_t> delays;
    while (source->next(nullptr, TransparentAs::Stored, facts)) delays.push_back(facts.delayMs);
    EXPECT_EQ(delays, (std::vector<std::int32_t>{100, 200, 300, 400, 500}));
}

TEST(GifFrames, AStillGifIsItsFirstFrameAndATransparentIndexIsAlphaZero) {
    // Index 0 (black) is transparent; the screen is wider than the frame.
    std::string still = gif(2, 1, {{0, 0, 1, 1}});
    // Offset 19 lies just after the 6 signature bytes, 4 size bytes and 9 table bytes, so the
    // inserted extension governs the first frame.
    still.insert(19, std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));
    EXPECT_EQ(pixelsOf(readGif(fromBytes(still), TransparentAs::Clear)),
              (std::vector<PixelColour>{ClearPixel, ClearPixel}));
    EXPECT_EQ(pixelsOf(readGif(fromBytes(still), TransparentAs::White)),
              (std::vector<PixelColour>{White, White}));
    // Stored: the transparent entry's own colour where nothing was drawn before.
    EXPECT_EQ(pixelsOf(readGif(fromBytes(still), TransparentAs::Stored)),
              (std::vector<PixelColour>{Black, Black}));
    // Without the extension nothing is transparent, and under the default rule the drawn index 0
    // reads as black.
    EXPECT_EQ(pixelsOf(readGif(fromBytes(gif(1, 1, {{0, 0, 1, 1}})))),
              (std::vector<PixelColour>{Black}));
}

TEST(GifFrames, HostileFilesGetTheirMessageWithinSmallMemory) {
    const std::string good = gif(1, 1, {{0, 0, 1, 1}});
    // Ten thousand frames pass the frame limit before the data runs out.
    std::vector<Frame> many(10000, Frame{0, 0, 1, 1});
    const std::pair<std::string, std::string> cases[] = {
        {"GIF89", "the GIF file is cut short"},
        {"XIF89a" + good.substr(6), "the GIF header is invalid"},
        {gif(0, 1, {{0, 0, 1, 1}}), "the GIF header is invalid"},
        {gif(65535, 65535, {{0, 0, 1, 1}}), "the GIF's screen is too large (65535 x 65535)"},
        {gif(2, 2, {{1, 1, 2, 2}}), "GIF frame 0 lies outside the screen"},
        {gif(2, 2, {{0, 0, 1, 1}, {0, 0, 3, 1}}), "GIF frame 1 lies outside the screen"},
        {gif(2, 2, {{0, 0, 0, 1}}), "GIF frame 0 is 0 pixels wide or high"},
        {gif(1, 1, {{0, 0, 1, 1}}, false), "a GIF frame has no colour table"},
        {gif(1, 1, {}), "the GIF holds no picture"},
        {gif(1, 1, many), "the animation has more than 4096 frames"},
        {good.substr(0, good.size() - 3), "the GIF file is cut short"},
        {gif(8, 8, {{0, 0, 8, 8}}), "the GIF file is cut short"},  // one pixel of 64
        {gif(1, 1, {{0, 0, 1, 1, std::string("\x02\x02\xFF\xFF\x00", 5)}}),
         "the GIF image data is invalid"},
    };
    // Under a 64 MiB cap, a 65535 x 65535 screen needs about 17 GB at four bytes a pixel and could
    // not be allocated, so its expected message shows the size is refused before any memory is
    // taken.
    const AddressSpaceLimit limit(std::size_t{64} << 20);
    if (!limit.active()) GTEST_SKIP() << "the address space could not be limited";
    // The byte count printed with a mismatch tells which case failed.
    for (const auto& [bytes, message] : cases) EXPECT_EQ(refusal(bytes), message) << bytes.size();
}

}  // namespace
}  // namespace quintarel
