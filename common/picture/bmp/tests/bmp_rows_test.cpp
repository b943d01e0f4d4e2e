// Rows read one piece at a time give the pixels of the whole picture, in
// every uncompressed layout, and fail as the whole picture fails.
#include "bmp_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bmp_builder.h"
#include "bmp_reader.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A source that owns its bytes.
class OwnedSource final : public ByteSource {
  public:
    explicit OwnedSource(Bytes bytes) : bytes_(std::move(bytes)), memory_(bytes_) {}
    std::uint64_t size() const override { return memory_.size(); }
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t length,
                                       std::vector<std::uint8_t>& scratch) override {
        return memory_.read(offset, length, scratch);
    }

  private:
    Bytes bytes_;
    MemorySource memory_;
};

// Every row through the source, taken 1, then 2, then the rest at a time.
std::vector<std::uint32_t> readAllRows(RowSource& rows) {
    const auto width = static_cast<std::size_t>(rows.width());
    const auto height = static_cast<std::size_t>(rows.height());
    std::vector<std::uint32_t> pixels(width * height);
    std::size_t row = 0;
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, height}) {
        const std::size_t n = std::min(count, height - row);
        rows.readRows(n, pixels.data() + row * width);
        row += n;
    }
    return pixels;
}

// The outcome of reading `bytes` whole or by rows: pixels, or the message.
struct Outcome {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::string failure;
    bool byRows = false;  // false where the rows were refused (run-length data)
};

Outcome whole(const Bytes& bytes, AlphaRule rule) {
    Outcome o;
    try {
        const WorkingPicture picture = decodeBmp(bytes, rule);
        o.width = picture.width();
        o.height = picture.height();
        o.pixels.assign(picture.pixelData(),
                        picture.pixelData() + std::size_t(o.width) * std::size_t(o.height));
    } catch (const PlatformError& e) {
        o.failure = e.what();
    }
    return o;
}

Outcome rowByRow(const Bytes& bytes, AlphaRule rule) {
    Outcome o;
    try {
        const auto rows = openBmpRows(std::make_unique<OwnedSource>(bytes), rule);
        if (!rows) return o;
        o.byRows = true;
        o.width = rows->width();
        o.height = rows->height();
        o.pixels = readAllRows(*rows);
    } catch (const PlatformError& e) {
        o.byRows = true;
        o.failure = e.what();
    }
    return o;
}

TEST(BmpRows, EverySuiteFileAsTheWholePicture) {
    const fs::path root = QUINTAREL_BMPSUITE;
    int streamed = 0;
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(root / folder))
            for (const AlphaRule& rule :
                 {AlphaRule(TransparentAs::Stored), AlphaRule(TransparentAs::Clear, 128)}) {
                SCOPED_TRACE(entry.path().filename().string());
                const Bytes bytes = fileBytes(entry.path());
                const Outcome expected = whole(bytes, rule);
                const Outcome got = rowByRow(bytes, rule);
                if (!got.byRows) continue;
                ++streamed;
                EXPECT_EQ(got.failure, expected.failure);
                EXPECT_EQ(got.width, expected.width);
                EXPECT_EQ(got.height, expected.height);
                EXPECT_TRUE(got.pixels == expected.pixels);
            }
    EXPECT_GT(streamed, 100);  // the uncompressed files, good and bad, under both rules
}

TEST(BmpRows, RunLengthDataIsLeftToTheWholePicture) {
    const fs::path root = QUINTAREL_BMPSUITE;
    for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(openBmpRows(std::make_unique<OwnedSource>(fileBytes(root / name))), nullptr);
    }
}

// Rows over many pieces, stored either way up, the last one without its padding.
TEST(BmpRows, LargePicturesEitherWayUp) {
    constexpr std::int32_t Width = 1001, Height = 300;
    std::vector<std::vector<std::uint32_t>> rows(Height, std::vector<std::uint32_t>(Width));
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x)
            rows[std::size_t(y)][std::size_t(x)] = std::uint32_t(x * 7919 + y * 104729) & 0xFFFFFF;
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Bytes pixels = testing::packRows(rows, 24);
        pixels.pop_back();  // 3003 bytes a row, padded to 3004: the last pad cut
        testing::BmpFields fields;
        fields.width = Width;
        fields.height = topDown ? -Height : Height;
        fields.pixels = pixels;
        const Bytes file = testing::buildBmp(fields);
        const Outcome expected = whole(file, TransparentAs::Stored);
        ASSERT_EQ(expected.failure, "");
        const Outcome got = rowByRow(file, TransparentAs::Stored);
        EXPECT_EQ(got.failure, "");
        EXPECT_TRUE(got.pixels == expected.pixels);

        // By place: two threads, each reading every other block of 7 rows,
        // the last block first, give the same pixels.
        const auto source = openBmpRows(std::make_unique<OwnedSource>(file));
        ASSERT_TRUE(source->readsAnyRow());
        std::vector<std::uint32_t> byPlace(expected.pixels.size());
        constexpr std::size_t Block = 7, Blocks = (std::size_t{Height} + Block - 1) / Block;
        const auto readEveryOther = [&](std::size_t parity) {
            for (std::size_t b = Blocks; b-- > 0;) {
                if (b % 2 != parity) continue;
                const std::size_t count = std::min(Block, std::size_t{Height} - b * Block);
                source->readRowsAt(b * Block, count,
                                   byPlace.data() + b * Block * std::size_t{Width});
            }
        };
        std::thread other(readEveryOther, 1);
        readEveryOther(0);
        other.join();
        EXPECT_TRUE(byPlace == expected.pixels);
    }
}

}  // namespace
}  // namespace quintarel
