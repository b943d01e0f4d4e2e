#include "calbrey_controls.h"

#include <gtest/gtest.h>

#include <string_view>

#include "table_checks.h"

namespace quintarel::controls::calbrey {
namespace {

TEST(CalbreyControls, TheTableIsWellFormed) { testing::expectWellFormed(table(), 6); }

// The page finds a row by its name, the window by its event: they must agree.
TEST(CalbreyControls, EachRowIsNamedAfterItsEvent) {
    const std::string_view names[] = {"ProgramStart", "PictureLoaded",  "ListingBegins",
                                      "ListingEnds",  "ListingStopped", "TextSaved"};
    ASSERT_EQ(Availability.size(), std::size(names));
    for (std::size_t i = 0; i < Availability.size(); ++i) {
        EXPECT_EQ(Availability[i].event, static_cast<Event>(i));
        EXPECT_EQ(Availability[i].name, names[i]);
    }
}

}  // namespace
}  // namespace quintarel::controls::calbrey
