#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fixtures.h"
#include "png_writer.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// A picture large enough for its compressed bytes to come in many pieces.
const WorkingPicture& largeNoise() {
    static const WorkingPicture picture = noiseBitmap(1000, 800);
    return picture;
}

TEST(PngWriterPieces, ThePiecesAreTheWholeFile) {
    for (const auto transparent : {std::optional<PixelColour>(), std::optional<PixelColour>(Red)}) {
        std::string joined;
        std::size_t pieces = 0;
        writePng(largeNoise(), transparent, [&](std::string_view bytes) {
            EXPECT_LE(bytes.size(), std::size_t{1} << 20);
            joined.append(bytes);
            ++pieces;
        });
        const auto whole = encodePng(largeNoise(), transparent);
        EXPECT_EQ(joined, std::string(whole.begin(), whole.end()));
        EXPECT_GE(pieces, 2u);  // handed out as it was made, not held whole
    }
}

// What the writer throws comes out as it was, and nothing more is written.
TEST(PngWriterPieces, AFailingWriteEndsIt) {
    std::size_t calls = 0;
    try {
        writePng(largeNoise(), std::nullopt, [&](std::string_view) {
            if (++calls == 2) throw std::runtime_error("disk full");
        });
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "disk full");
    }
    EXPECT_EQ(calls, 2u);
}

}  // namespace
}  // namespace quintarel
