#include "palette_census.h"

#include <gtest/gtest.h>

#include <vector>

#include "indexed_test_helpers.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

const PixelColour Grey = rgb(0x808080);

// The census's slots 1 to ColourCount, less a slot 1 of -1.
std::vector<PixelColour> censusColours(const WorkingPicture& picture) {
    ColourTables tables;
    takeCensus(picture, takeSize(picture), tables);
    std::vector<PixelColour> out;
    for (std::int32_t n = 1; n <= tables.ColourCount; ++n)
        if (tables.ColourTable.slot(n) != -1) out.push_back(tables.ColourTable.slot(n));
    return out;
}

TEST(PaletteCensus, ThePicturesColoursInCensusOrderThenEachFurtherPicturesNewOnes) {
    const WorkingPicture wide = bitmapFromRows({{Red, Green, Red}, {Blue, White, Green}});
    const WorkingPicture oneHigh = bitmapFromRows({{Grey, Red, Black, Grey}});
    const WorkingPicture oneWide = bitmapFromRows({{Blue}, {Grey}, {Green}});
    const WorkingPicture single = bitmapFromRows({{Black}});
    struct Case {
        const char* what;
        std::vector<const WorkingPicture*> pictures;
        std::vector<PixelColour> colours;
    };
    const Case cases[] = {
        // (1, 1) first, as the census takes it.
        {"one picture", {&wide}, {White, Red, Green, Blue}},
        // No slot from outside a picture 1 pixel high or wide, or of 1 x 1.
        {"1 high", {&oneHigh}, {Grey, Red, Black}},
        {"1 wide", {&oneWide}, {Blue, Grey, Green}},
        {"1 x 1", {&single}, {Black}},
        {"then new colours",
         {&wide, &oneHigh, &single, &oneWide},
         {White, Red, Green, Blue, Grey, Black}},
        {"another order", {&oneHigh, &oneWide, &wide}, {Grey, Red, Black, Blue, Green, White}},
    };
    for (const Case& c : cases) {
        PaletteCensus census;
        for (const WorkingPicture* p : c.pictures)
            EXPECT_EQ(census.add(*p, takeSize(*p)).outcome, CensusOutcome::Success) << c.what;
        EXPECT_EQ(census.colours(), c.colours) << c.what;
    }
    // The first picture's colours are those of its own census.
    for (const WorkingPicture* p : {&wide, &oneHigh, &oneWide, &single}) {
        PaletteCensus census;
        census.add(*p, takeSize(*p));
        EXPECT_EQ(census.colours(), censusColours(*p));
    }
}

TEST(PaletteCensus, The257thColourStopsItWhereItIsMet) {
    // 200 colours in each row of two pictures, 100 of them shared.
    std::vector<std::uint32_t> first, second;
    for (std::uint32_t i = 0; i < 400; ++i) first.push_back(i < 200 ? i : i - 200);
    for (std::uint32_t i = 0; i < 400; ++i) second.push_back(100 + (i % 200));
    const auto a = WorkingPicture::bitmap(200, 2, first);
    const auto b = WorkingPicture::bitmap(200, 2, second);
    PaletteCensus census;
    EXPECT_EQ(census.add(a, takeSize(a)).outcome, CensusOutcome::Success);
    ASSERT_EQ(census.colours().size(), 200u);
    // Colours 200 to 255 fit; 256 is the 257th, at x 156 of b's first row.
    const CensusResult result = census.add(b, takeSize(b));
    EXPECT_EQ(result.outcome, CensusOutcome::Overflow);
    EXPECT_EQ(result.column, 156);
    EXPECT_EQ(result.row, 0);
    EXPECT_EQ(census.colours().size(), 256u);

    // A 1-pixel-high picture of 256 colours fits: no slot from outside it.
    std::vector<std::uint32_t> row(256);
    for (std::uint32_t i = 0; i < 256; ++i) row[i] = i * 3;
    const auto strip = WorkingPicture::bitmap(256, 1, row);
    PaletteCensus exact;
    EXPECT_EQ(exact.add(strip, takeSize(strip)).outcome, CensusOutcome::Success);
    EXPECT_EQ(exact.colours().size(), 256u);
}

TEST(PaletteCensus, AnIconAddsNothing) {
    const WorkingPicture icon = WorkingPicture::icon(16, 16, iconFile(16, Blue));
    PaletteCensus census;
    EXPECT_THROW(census.add(icon, takeSize(icon)), PlatformError);
    EXPECT_TRUE(census.colours().empty());
}

}  // namespace
}  // namespace quintarel
