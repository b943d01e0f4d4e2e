/*
 * Tests the control table on a made-up window of three controls: events applied to enabled states,
 * the view keeping its rows in order, and the size label text. Its three rows use all three
 * switches, so each case's expected list can be worked out column by column.
 */
#include "control_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace quintarel::controls {
namespace {

enum class Event { Start, Busy, Done };

constexpr std::array<Control, 3> Three{{{"A", Kind::Button, {"あ", "a"}},
                                        {"B", Kind::Button, {"い", "b"}},
                                        {"C", Kind::CheckBox, {"う", "c"}}}};
constexpr std::array<std::string_view, 3> Columns{"A", "B", "C"};
using Row = AvailabilityRow<Event, 3>;
using enum Switch;
// Start enables A and disables B and C; Busy disables A and keeps B and C; Done enables A and B
// and keeps C.
constexpr std::array Rows{Row{Event::Start, "Start", {On, Off, Off}},
                          Row{Event::Busy, "Busy", {Off, Keep, Keep}},
                          Row{Event::Done, "Done", {On, On, Keep}}};

TEST(ControlTable, EachColumnIsSwitchedOnOffOrKept) {
    const TableView table = viewOf("Test", "Test 1.0", Three, Columns, Rows);
    struct Case {
        std::string_view event;
        std::vector<bool> before, after;
    };
    const Case cases[] = {
        {"Start", {false, true, true}, {true, false, false}},
        {"Busy", {true, true, false}, {false, true, false}},
        {"Busy", {true, false, true}, {false, false, true}},
        {"Done", {false, false, true}, {true, true, true}},
        {"Done", {false, false, false}, {true, true, false}},
        // An event without a row changes nothing.
        {"Unknown", {true, false, true}, {true, false, true}},
    };
    for (const auto& c : cases) {
        // Names the event in any failure, since two cases share each event name.
        SCOPED_TRACE(c.event);
        EXPECT_EQ(afterEvent(table, c.event, c.before), c.after);
    }
}

TEST(ControlTable, TheViewKeepsTheRowsInOrderWithTheirNames) {
    const TableView table = viewOf("Test", "Test 1.0", Three, Columns, Rows);
    // ASSERT rather than EXPECT, since reading rows[1] would go out of range if the view held
    // fewer rows.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1].event, "Busy");
    EXPECT_EQ(table.rows[1].switches, (std::vector<Switch>{Off, Keep, Keep}));
    EXPECT_EQ(table.controls.size(), 3u);
    EXPECT_EQ(table.window, "Test");
}

TEST(ControlTable, ASizeLabelShowsItsCaptionASpaceAndTheNumber) {
    const Control width{"Label1", Kind::Label, {"Width  :", "Width  :"}};
    EXPECT_EQ(sizeCaption(width, 16), "Width  : 16");
    EXPECT_EQ(sizeCaption(width, 0), "Width  : 0");
}

}  // namespace
}  // namespace quintarel::controls
