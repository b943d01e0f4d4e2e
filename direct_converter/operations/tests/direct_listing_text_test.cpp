// The listing laid out from tables must be the bytes of the one made line by
// line through the packer, in every option set, format and thread count.
#include "direct_listing_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direct_listing.h"
#include "fixtures.h"
#include "streaming_line_sink.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// Small buffers, so that the output is passed on in many pieces.
constexpr std::size_t SmallBuffer = 1000;

// The reference output: the line-by-line listing through the packer, into a sink that passes its
// bytes on in SmallBuffer pieces.
std::string byPacker(const WorkingPicture& picture, const PictureSize& size,
                     const ListingOptions& options, ListingFormat format) {
    std::string out;
    StreamingLineSink sink(
        format, [&](std::string_view b) { out.append(b); }, SmallBuffer);
    writeDirectListing(picture, size, options, sink);
    sink.finish();
    return out;
}

// The table-driven listing into the same kind of sink. The target carries the sink, a
// write-through callback for finished bytes, the format's line end (RTF puts \par before the
// newline) and the size from which two threads are used.
std::string byTables(const WorkingPicture& picture, const PictureSize& size,
                     const ListingOptions& options, ListingFormat format,
                     std::size_t twoThreadsFrom) {
    std::string out;
    StreamingLineSink sink(
        format, [&](std::string_view b) { out.append(b); }, SmallBuffer);
    const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                               format == ListingFormat::Rtf ? "\\par\n" : "\n", twoThreadsFrom};
    writeDirectListingText(picture, size, options, target);
    sink.finish();
    return out;
}

// Builds all 16 option sets, one bit per option; bits = 5 (binary 0101), for example, gives
// hexadecimal and white transparent.
std::vector<ListingOptions> everyOptionSet() {
    std::vector<ListingOptions> sets;
    sets.reserve(16);
    for (int bits = 0; bits < 16; ++bits)
        sets.push_back({.hexadecimal = (bits & 1) != 0,
                        .sprite = (bits & 2) != 0,
                        .whiteTransparent = (bits & 4) != 0,
                        .blackTransparent = (bits & 8) != 0});
    return sets;
}

TEST(DirectListingText, SameBytesAsThePacker) {
    struct Picture {
        const char* name;
        WorkingPicture picture;
    };
    // Sizes around a line's 16 words and the table threshold; white and
    // black, so that the transparency options change words.
    const Picture pictures[] = {
        {"1x1 white", filledBitmap(1, 1, White)},
        {"8x1 worked example",
         bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}})},
        {"16x16 noise", noiseBitmap(16, 16)},
        {"17x3 of 3 colours", noiseBitmap(17, 3, 3)},
        {"24x5 black", filledBitmap(24, 5, Black)},
        {"256x257 noise (tables)", noiseBitmap(256, 257)},
        {"0x0", filledBitmap(0, 0, White)},
        // Colours at the edges of white and black words, and clear pixels.
        {"17x1 near white, near black, clear",
         bitmapFromRows({{0xFFFFFF, 0xF8F8F8, 0xF7FFFF, 0xFFF7FF, 0xFFFFF7, 0x070707, 0x080000,
                          0x000800, 0x000008, ClearPixel, 0x000000, 0x123456, ClearPixel, 0xFFFFFF,
                          0x000000, 0xABCDEF, 0x7F7F7F}})},
    };
    for (const auto& p : pictures)
        for (const auto& options : everyOptionSet())
            for (const auto format : {ListingFormat::Text, ListingFormat::Rtf}) {
                // Both ways get the same taken size, so any difference can only lie in how the
                // words are laid out.
                const PictureSize size = takeSize(p.picture);
                const std::string expected = byPacker(p.picture, size, options, format);
                const auto where = std::string(p.name) + " hex " +
                                   std::to_string(options.hexadecimal) + " sprite " +
                                   std::to_string(options.sprite) + " white " +
                                   std::to_string(options.whiteTransparent) + " black " +
                                   std::to_string(options.blackTransparent) + " rtf " +
                                   std::to_string(format == ListingFormat::Rtf);
                // Run once at the default threshold and once from 0, so that even the 0x0 and 1x1
                // pictures go through the two-thread path.
                EXPECT_EQ(byTables(p.picture, size, options, format,
                                   ListingTarget::DefaultTwoThreadsFrom),
                          expected)
                    << where;
                EXPECT_EQ(byTables(p.picture, size, options, format, 0), expected)
                    << where << " two threads";
            }
}

TEST(DirectListingText, TwoThreadsOverManyChunksGiveTheBytesOfOne) {
    // 8192 lines a chunk: 300 x 1000 pixels make three chunks, the last one short.
    const WorkingPicture picture = noiseBitmap(300, 1000);
    const PictureSize size = takeSize(picture);
    const ListingOptions options{};
    EXPECT_EQ(byTables(picture, size, options, ListingFormat::Text, 0),
              byPacker(picture, size, options, ListingFormat::Text));
}

// The taken size is wider and taller than the bitmap. Sprite is off so that width 17 passes the
// size check, and the tables must give the same -1 words the packer reads outside the picture.
TEST(DirectListingText, ASizeBeyondTheBitmapReadsPixelByPixel) {
    const WorkingPicture picture = noiseBitmap(16, 2);
    const PictureSize wider{17, 3};
    const ListingOptions options{.sprite = false};
    EXPECT_EQ(byTables(picture, wider, options, ListingFormat::Text, 0),
              byPacker(picture, wider, options, ListingFormat::Text));
}

// The second write through the target throws, and that exception must come out of
// writeDirectListingText whichever thread made the write.
TEST(DirectListingText, AFailedWriteIsThrownFromEitherThread) {
    const WorkingPicture picture = noiseBitmap(300, 1000);
    // The sink's own output is thrown away; only the write-through callback counts calls.
    StreamingLineSink sink(ListingFormat::Text, [](std::string_view) {});
    int calls = 0;
    const ListingTarget target{sink,
                               [&](std::string_view) {
                                   if (++calls == 2) throw std::runtime_error("disk full");
                               },
                               "\n", 0};
    EXPECT_THROW(writeDirectListingText(picture, takeSize(picture), {}, target),
                 std::runtime_error);
}

}  // namespace
}  // namespace quintarel
