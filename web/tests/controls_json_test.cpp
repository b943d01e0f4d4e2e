/*
 * Checks the JSON the page reads its control tables from: one test renders a small table built
 * with viewOf and compares the whole text, and the other checks that controlsJson carries both
 * windows under their names, with Velorin first.
 */
#include "controls_json.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "control_table.h"

namespace quintarel::web {
namespace {

using namespace quintarel::controls;

enum class Event { Start, Busy };

// What the page reads: kept switches left out, captions escaped, the size
// labels' text before their number.
TEST(ControlsJson, ATableAsThePageReadsIt) {
    constexpr std::array<Control, 3> three{{{"Label1", Kind::Label, {"幅 :", "Width :"}},
                                            {"A", Kind::Button, {"\"あ\"", "a\\b"}},
                                            {"Box", Kind::TextBox, {}}}};
    constexpr std::array<std::string_view, 2> columns{"A", "Box"};
    using Row = AvailabilityRow<Event, 2>;
    // Busy's Keep for A leaves A out of that event's object in the expected text, so the page
    // leaves A as it was.
    constexpr std::array rows{Row{Event::Start, "Start", {Switch::On, Switch::Off}},
                              Row{Event::Busy, "Busy", {Switch::Keep, Switch::On}}};
    EXPECT_EQ(
        tableJson(viewOf("Test", "Test 1.0", three, columns, rows)),
        R"({"title":"Test 1.0","controls":[)"
        R"({"name":"Label1","kind":"label","ja":"幅 :","en":"Width :"},)"
        R"({"name":"A","kind":"button","ja":"\"あ\"","en":"a\\b"},)"
        R"({"name":"Box","kind":"textbox","ja":"","en":""}],)"
        R"("columns":["A","Box"],"events":{"Start":{"A":true,"Box":false},"Busy":{"Box":true}},)"
        R"("sizeLabels":{"Label1":"幅 : "}})");
}

TEST(ControlsJson, BothWindowsUnderTheirNames) {
    const std::string json = controlsJson();
    // rfind starting at position 0 can only match at the very start, so the JSON must open with
    // Velorin's entry.
    EXPECT_EQ(json.rfind(R"({"Velorin":{"title":"Quintarel Ver 1.5")", 0), 0u);
    EXPECT_NE(json.find(R"(,"Calbrey":{"title":"Quintarel Ver 1.2")"), std::string::npos);
}

}  // namespace
}  // namespace quintarel::web
