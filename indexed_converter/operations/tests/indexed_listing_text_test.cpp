// The listing laid out from tables must be the bytes of the one made line by
// line through the packer: every option set, addends that change the
// numbers' lengths, reduced and unreduced colours, and a fixed table; and
// so must the one made from a census's slot bytes.
#include "indexed_listing_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_reduction.h"
#include "fixtures.h"
#include "indexed_test_helpers.h"
#include "picture_rows.h"
#include "row_census.h"
#include "streaming_line_sink.h"
#include "vector_level.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

// The size handed to every StreamingLineSink built by listed, so the packer's output and the text
// writer's output pass through sinks built the same way.
constexpr std::size_t SmallBuffer = 1000;

// What one way of writing produced: the bytes the sink passed on, plus the result's outcome,
// column and row, so two writers can be compared field by field.
struct Listed {
    std::string bytes;
    IndexedOutcome outcome;
    std::int32_t column, row;
};

// Builds a sink whose callback appends each piece to result.bytes and runs write on it. finish is
// called only after write returns and before the fields are copied, so the compared bytes include
// anything finish still passes on.
template <typename Write>
Listed listed(ListingFormat format, Write&& write) {
    Listed result;
    StreamingLineSink sink(
        format, [&](std::string_view b) { result.bytes.append(b); }, SmallBuffer);
    const IndexedListingResult r = write(sink);
    sink.finish();
    result.outcome = r.outcome;
    result.column = r.column;
    result.row = r.row;
    return result;
}

// With `slots` (the census's bytes for the picture), the listing made from
// them too.
void expectSameBytes(const WorkingPicture& picture, const ColourTables& tables,
                     const IndexedListingInput& input, const std::string& where,
                     const SlotBytes* slots = nullptr) {
    const PictureSize size = takeSize(picture);
    // The check takes the tables by reference and may change them, so it works on a copy; that
    // same checked copy then goes to every writer, which therefore all start from identical
    // tables.
    ColourTables checked = tables;
    const IndexedCheckResult passed = checkIndexedListing(size, input, checked);
    if (passed.outcome != IndexedCheck::Ok) return;  // nothing is written then
    // Both formats are compared, since the text writer is given its line ending directly:
    // "\\par\n" for Rtf, "\n" for Text.
    for (const auto format : {ListingFormat::Text, ListingFormat::Rtf}) {
        // The expected bytes come from writeIndexedListing, which writes through the sink seen as
        // a LineSink.
        const Listed expected = listed(format, [&](LineSink& sink) {
            return writeIndexedListing(picture, size, input, passed, checked, sink);
        });
        // The text writer gets a ListingTarget made of the same sink, a callback that writes
        // straight through it, and the format's line ending.
        const Listed actual = listed(format, [&](StreamingLineSink& sink) {
            const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                                       format == ListingFormat::Rtf ? "\\par\n" : "\n"};
            return writeIndexedListingText(picture, size, input, passed, checked, target);
        });
        EXPECT_EQ(actual.bytes, expected.bytes) << where;
        EXPECT_EQ(actual.outcome, expected.outcome) << where;
        EXPECT_EQ(actual.column, expected.column) << where;
        EXPECT_EQ(actual.row, expected.row) << where;
        // Without slot bytes, only the listing made from the picture is checked.
        if (!slots) continue;
        // The slot-byte overload's result is not kept here: the lambda returns an empty
        // IndexedListingResult, so only the bytes are compared for it.
        const Listed fromSlots = listed(format, [&](StreamingLineSink& sink) {
            const ListingTarget target{sink, [&](std::string_view b) { sink.writeThrough(b); },
                                       format == ListingFormat::Rtf ? "\\par\n" : "\n"};
            writeIndexedListingText(slots->data(), size, input, passed, checked, target);
            return IndexedListingResult{};
        });
        EXPECT_EQ(fromSlots.bytes, expected.bytes) << where << ", from slot bytes";
    }
}

// A census of the whole picture into fresh tables.
ColourTables censusOf(const WorkingPicture& picture) {
    ColourTables tables;
    takeCensus(picture, takeSize(picture), tables);
    return tables;
}

// Takes the picture by value and reduces that copy to 32768 colours, so the caller's picture is
// left as it was.
WorkingPicture reduced(WorkingPicture picture) {
    reduceColours(picture, takeSize(picture), Reduction::To32768);
    return picture;
}

TEST(IndexedListingText, SameBytesAsThePacker) {
    struct Picture {
        const char* name;
        WorkingPicture picture;
    };
    const Picture pictures[] = {
        {"8x2 worked example",
         reduced(bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black},
                                 {White, White, Red, Red, Blue, Blue, Black, Black}}))},
        {"16x16 of 6 colours, reduced", reduced(noiseBitmap(16, 16, 6))},
        {"40x7 of 256 colours, reduced", reduced(noiseBitmap(40, 7, 256))},
        {"33x3 of 200 colours, unreduced", noiseBitmap(33, 3, 200)},
        {"1x1", filledBitmap(1, 1, Black)},
    };
    // Addends passed through as text: zero, a small number, a negative, a '$' form and one with a
    // leading space.
    const char* const addends[] = {"0", "5", "-1", "$FFFFFFFF", " 7"};
    for (const auto& p : pictures) {
        const ColourTables tables = censusOf(p.picture);
        // The bytes a census of the picture's rows keeps, one per pixel.
        PictureRows rows(p.picture);
        // A second census, taken over rows with default options, yields the slot bytes. It must
        // succeed and find the same colour count as the picture census, or the slot-byte listing
        // would not be comparable.
        ColourTables rowTables;
        SlotBytes slots;
        ASSERT_EQ(takeCensusOfRows(rows, {}, rowTables, slots).outcome, CensusOutcome::Success);
        ASSERT_EQ(rowTables.ColourCount, tables.ColourCount);
        // The colour count, as text, becomes the input's third field.
        const std::string count = std::to_string(tables.ColourCount);
        // Each of the four bits switches one option, so all 16 combinations run. For example, 5
        // means hexadecimal and white transparent, and 10 means sprite and black transparent.
        for (int bits = 0; bits < 16; ++bits)
            for (const char* addend : addends) {
                const IndexedListingInput input{{.hexadecimal = (bits & 1) != 0,
                                                 .sprite = (bits & 2) != 0,
                                                 .whiteTransparent = (bits & 4) != 0,
                                                 .blackTransparent = (bits & 8) != 0},
                                                addend,
                                                count};
                // The label reads, for instance, "1x1 options 5 addend '-1'".
                expectSameBytes(p.picture, tables, input,
                                std::string(p.name) + " options " + std::to_string(bits) +
                                    " addend '" + addend + "'",
                                &slots);
            }
    }
}

TEST(IndexedListingText, AFixedTableMissingAColourStopsAtTheSamePixel) {
    // The fixed table holds white and red; blue is met at x 2, y 1. Black
    // is taken by the 0 slots after the fixed ones.
    ColourTables tables = censusOf(reduced(bitmapFromRows({{White, Red}})));
    fixColourTable(tables);
    const WorkingPicture picture =
        reduced(bitmapFromRows({{White, Red, Black, White, Red, Black, White, Red},
                                {Red, White, Blue, Red, White, Red, White, Red}}));
    // The census of the test picture runs over a copy of the fixed tables, so the fixed slots stay
    // first.
    ColourTables own = tables;
    takeCensus(picture, takeSize(picture), own);
    // Both number forms are tried, since the stop must land on the same pixel either way.
    for (const bool hexadecimal : {true, false})
        expectSameBytes(picture, own,
                        {{.hexadecimal = hexadecimal}, "0", std::to_string(own.ColourCount), true},
                        hexadecimal ? "hexadecimal" : "decimal");
}

TEST(IndexedListingText, AColourInSeveralSlotsIsListedByItsLowest) {
    // Red and white again in slots 4 and 5, clear in slots 6 and 7.
    ColourTables tables = censusOf(reduced(bitmapFromRows({{White, Red, Blue}})));
    tables.ColourTable.setSlot(4, Red);
    tables.ColourTable.setSlot(5, White);
    tables.ColourTable.setSlot(6, ClearPixel);
    tables.ColourTable.setSlot(7, ClearPixel);
    // The count is raised by hand to cover the slots set above.
    tables.ColourCount = 7;
    const WorkingPicture picture = reduced(
        bitmapFromRows({{Red, White, Blue, ClearPixel, Red, Red, White, Blue},
                        {ClearPixel, White, Red, Blue, ClearPixel, ClearPixel, Blue, Red}}));
    for (const bool hexadecimal : {true, false}) {
        const IndexedListingInput input{{.hexadecimal = hexadecimal}, "0", "7"};
        ColourTables checked = tables;
        // Asserted here because expectSameBytes returns silently when the check fails, and the
        // test would then compare nothing.
        ASSERT_EQ(checkIndexedListing(takeSize(picture), input, checked).outcome, IndexedCheck::Ok);
        // The unchecked tables are passed, since expectSameBytes runs its own check on a copy.
        expectSameBytes(picture, tables, input, hexadecimal ? "hexadecimal" : "decimal");
    }
}

TEST(IndexedListingText, EveryVectorLevelGivesThePlainBytes) {
    // 256 colours and clear pixels over 9,507 lines of 32 (more than one
    // chunk of lines, a last line of 23), counted on one thread and on two
    // (blocks of rows, the lookups of known colours); and one colour too
    // many, met at the same pixel at every level.
    WorkingPicture many = reduced(noiseBitmap(487, 625, 255));
    // Writable pixels; every 11th pixel from index 3 onward is made clear.
    std::uint32_t* const pixels = many.pixelData();
    for (std::size_t i = 3; i < std::size_t{487} * 625; i += 11) pixels[i] = ClearPixel;
    // This picture is left unreduced. Two colours are written into row 600, at x 7 and x 9, and
    // its census is expected to end in Overflow.
    WorkingPicture tooMany = noiseBitmap(487, 625, 255);
    tooMany.pixelData()[std::size_t{487} * 600 + 7] = 0x00ABCDEFu;
    tooMany.pixelData()[std::size_t{487} * 600 + 9] = 0x00ABCDEEu;
    struct Listing {
        CensusResult census;
        std::string bytes;
    };
    // Yields four listings per picture, in a fixed order: one thread then two, each with
    // hexadecimal first. Because of this order, index i names the same case at every vector level.
    const auto listings = [&](const WorkingPicture& picture) {
        std::vector<Listing> out;
        for (const unsigned threads : {1u, 2u})
            for (const bool hexadecimal : {true, false}) {
                PictureRows rows(picture);
                ColourTables tables;
                SlotBytes slots;
                // Bytes are written only when the census succeeds; otherwise they stay empty, and
                // only the census outcome, column and row are compared.
                Listing l{takeCensusOfRows(rows, {}, tables, slots, threads), {}};
                if (l.census.outcome == CensusOutcome::Success) {
                    const std::string count = std::to_string(tables.ColourCount);
                    const IndexedListingInput input{{.hexadecimal = hexadecimal}, "0", count};
                    const IndexedCheckResult passed =
                        checkIndexedListing(takeSize(picture), input, tables);
                    l.bytes = listed(ListingFormat::Text, [&](StreamingLineSink& sink) {
                                  // The target's last field follows the census's thread count: 0
                                  // for two threads, the default for one.
                                  const ListingTarget target{
                                      sink, [&](std::string_view b) { sink.writeThrough(b); }, "\n",
                                      threads > 1 ? 0 : ListingTarget::DefaultTwoThreadsFrom};
                                  writeIndexedListingText(slots.data(), takeSize(picture), input,
                                                          passed, tables, target);
                                  return IndexedListingResult{};
                              }).bytes;
                }
                out.push_back(l);
            }
        return out;
    };
    for (const WorkingPicture* picture : {&many, &tooMany}) {
        std::vector<Listing> plain;
        {
            // The cap lasts only for this block, so the plain listings are made before any wider
            // level is set.
            const VectorLevelCap cap(VectorLevel::Plain);
            plain = listings(*picture);
        }
        for (const VectorLevel level : {VectorLevel::Avx2, VectorLevel::Avx512}) {
            const VectorLevelCap cap(level);
            const std::vector<Listing> got = listings(*picture);
            for (std::size_t i = 0; i < got.size(); ++i) {
                // The label shows vectorLevel(), the level actually in force under the cap.
                const std::string where = "level " + std::to_string(int(vectorLevel())) +
                                          ", listing " + std::to_string(i);
                EXPECT_EQ(got[i].census.outcome, plain[i].census.outcome) << where;
                EXPECT_EQ(got[i].census.column, plain[i].census.column) << where;
                EXPECT_EQ(got[i].census.row, plain[i].census.row) << where;
                // EXPECT_TRUE keeps a failure from printing both multi-megabyte listings.
                EXPECT_TRUE(got[i].bytes == plain[i].bytes) << where;
            }
        }
        // plain[0] is the one-thread hexadecimal case: the noise picture must be counted in full,
        // while the altered one must overflow.
        EXPECT_EQ(plain[0].census.outcome,
                  picture == &many ? CensusOutcome::Success : CensusOutcome::Overflow);
    }
}

}  // namespace
}  // namespace quintarel
