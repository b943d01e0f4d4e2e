// The listing made from rows read once gives the bytes of the one made from
// the whole picture, in every option set, format and thread count, however
// the rows come; a read that fails is thrown, from either thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "direct_listing_text.h"
#include "fixtures.h"
#include "picture_rows.h"
#include "streaming_line_sink.h"
#include "vector_level.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// One run's outcome: text holds every byte the sink emitted, and failure holds a caught
// std::exception's message, which stays empty when the run succeeds.
struct Listed {
    std::string text;
    std::string failure;
};

// Runs write against a fresh StreamingLineSink that appends to text, with lines ending in \par and
// a newline for RTF or a bare newline otherwise.
template <typename Write>
Listed listed(ListingFormat format, std::size_t twoThreadsFrom, Write write) {
    Listed out;
    StreamingLineSink sink(
        format, [&](std::string_view b) { out.text.append(b); }, 1000);
    const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                               format == ListingFormat::Rtf ? "\\par\n" : "\n", twoThreadsFrom};
    // finish runs only when write returns; after a throw, text keeps what was emitted before it.
    try {
        write(target);
        sink.finish();
    } catch (const std::exception& e) {
        out.failure = e.what();
    }
    return out;
}

// Each picture is listed from the whole bitmap and from its rows for all 16 option sets, both
// formats and both thread thresholds, and the two texts must match.
TEST(DirectListingRows, SameBytesAsTheWholePicture) {
    struct Picture {
        const char* name;
        WorkingPicture picture;
    };
    // Widths that split lines and blocks across rows; sizes on both sides
    // of the tables' threshold and beyond one block of 8192 lines.
    const Picture pictures[] = {
        {"1x1 white", filledBitmap(1, 1, White)},
        {"17x3 of 3 colours", noiseBitmap(17, 3, 3)},
        {"24x5 black", filledBitmap(24, 5, Black)},
        {"7x9 noise", noiseBitmap(7, 9)},
        {"256x257 noise", noiseBitmap(256, 257)},
        {"333x500 of 4 colours (several blocks)", noiseBitmap(333, 500, 4)},
    };
    // 256x257 is 65,792 pixels, just past the 65,536 from which decimal tables are used; 333x500
    // is 166,500 pixels, or 10,407 hex lines, which makes two chunks.
    for (const auto& p : pictures)
        for (int bits = 0; bits < 16; ++bits)
            for (const auto format : {ListingFormat::Text, ListingFormat::Rtf})
                for (const std::size_t twoThreadsFrom :
                     {ListingTarget::DefaultTwoThreadsFrom, std::size_t{0}}) {
                    const ListingOptions options{.hexadecimal = (bits & 1) != 0,
                                                 .sprite = (bits & 2) != 0,
                                                 .whiteTransparent = (bits & 4) != 0,
                                                 .blackTransparent = (bits & 8) != 0};
                    SCOPED_TRACE(std::string(p.name) + " options " + std::to_string(bits) +
                                 (format == ListingFormat::Rtf ? " rtf" : " text") +
                                 (twoThreadsFrom == 0 ? " two threads" : ""));
                    const Listed expected = listed(format, twoThreadsFrom, [&](const auto& t) {
                        writeDirectListingText(p.picture, takeSize(p.picture), options, t);
                    });
                    PictureRows rows(p.picture);
                    const Listed got = listed(format, twoThreadsFrom, [&](const auto& t) {
                        writeDirectListingText(rows, options, t);
                    });
                    EXPECT_EQ(got.failure, "");
                    // EXPECT_TRUE reports only the expression on failure, not both long texts.
                    EXPECT_TRUE(got.text == expected.text);
                }
}

// 300x1000 makes three hex chunks of 8192 lines and three decimal blocks of 131,072 pixels; rows
// 0, 437 (pixel 131,100) and 999 fall in the first, second and last of these.
TEST(DirectListingRows, AFailedReadIsThrownFromEitherThread) {
    const WorkingPicture picture = noiseBitmap(300, 1000);
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{437}, std::size_t{999}})
        for (const bool hexadecimal : {true, false}) {
            SCOPED_TRACE("failing at row " + std::to_string(failAt));
            PictureRows rows(picture, failAt);
            const Listed got = listed(ListingFormat::Text, 0, [&](const auto& t) {
                writeDirectListingText(rows, {.hexadecimal = hexadecimal}, t);
            });
            // The read's own message must reach the caller in both formats.
            EXPECT_EQ(got.failure, "read failed");
        }
}

// The 304,189 pixels span three hex chunks and three decimal blocks; the clear and white pixels
// set below exercise WordOf's clear and white cases.
TEST(DirectListingRows, EveryVectorLevelGivesThePlainBytes) {
    // Many colours with clear pixels among them, 19,006 lines (more than
    // one chunk of lines) and a last line of 6 pixels.
    WorkingPicture picture = noiseBitmap(331, 919);
    std::uint32_t* const pixels = picture.pixelData();
    const std::size_t count = 331 * 919;
    for (std::size_t i = 0; i < count; i += 13) pixels[i] = ClearPixel;
    for (std::size_t i = 5; i < count; i += 17) pixels[i] = 0xFFFFFF;
    for (const bool hexadecimal : {true, false})
        for (const bool sprite : {true, false})
            for (const std::size_t twoThreadsFrom :
                 {ListingTarget::DefaultTwoThreadsFrom, std::size_t{0}}) {
                const ListingOptions options{
                    .hexadecimal = hexadecimal, .sprite = sprite, .whiteTransparent = true};
                // Lists the picture whole and from a fresh PictureRows, so index 0 is the
                // whole-picture text and index 1 the rows text, as the message labels them.
                const auto both = [&] {
                    PictureRows rows(picture);
                    return std::vector<Listed>{
                        listed(ListingFormat::Text, twoThreadsFrom,
                               [&](const auto& t) {
                                   writeDirectListingText(picture, takeSize(picture), options, t);
                               }),
                        listed(ListingFormat::Text, twoThreadsFrom,
                               [&](const auto& t) { writeDirectListingText(rows, options, t); })};
                };
                std::vector<Listed> plain;
                {
                    // The cap lasts only for this block, so the plain reference is made at the
                    // plain level and released before the vector levels run.
                    const VectorLevelCap cap(VectorLevel::Plain);
                    plain = both();
                }
                for (const VectorLevel level : {VectorLevel::Avx2, VectorLevel::Avx512}) {
                    // Each level's listings are compared with the plain ones by index, and the
                    // message reports vectorLevel() as it stands under the cap.
                    const VectorLevelCap cap(level);
                    const std::vector<Listed> got = both();
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        EXPECT_EQ(got[i].failure, "");
                        EXPECT_TRUE(got[i].text == plain[i].text)
                            << "level " << static_cast<int>(vectorLevel()) << ", "
                            << (i == 0 ? "whole picture" : "rows") << (hexadecimal ? ", hex" : "")
                            << (twoThreadsFrom == 0 ? ", two threads" : "");
                    }
                }
            }
}

}  // namespace
}  // namespace quintarel
