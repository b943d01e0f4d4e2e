#include "velorin_controls.h"

#include <gtest/gtest.h>

#include <string_view>

#include "table_checks.h"

namespace quintarel::controls::velorin {
namespace {

TEST(VelorinControls, TheTableIsWellFormed) { testing::expectWellFormed(table(), 10); }

// The page finds a row by its name, the window by its event: they must agree.
TEST(VelorinControls, EachRowIsNamedAfterItsEvent) {
    const std::string_view names[] = {
        "ProgramStart",   "PictureLoaded", "ReductionBegins", "ReductionEnds",
        "CensusSucceeds", "ListingBegins", "ListingEnds",     "ListingOutsideFixedTable",
        "CommandStopped", "TextSaved"};
    ASSERT_EQ(Availability.size(), std::size(names));
    for (std::size_t i = 0; i < Availability.size(); ++i) {
        EXPECT_EQ(Availability[i].event, static_cast<Event>(i));
        EXPECT_EQ(Availability[i].name, names[i]);
    }
}

}  // namespace
}  // namespace quintarel::controls::velorin
