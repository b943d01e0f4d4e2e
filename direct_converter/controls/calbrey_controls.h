#pragma once
// Calbrey's window as data: every control and which commands are available
// after which event (the only changes of Enabled its commands make, the
// sprite box's option rule aside).

#include <array>
#include <string_view>

#include "control_table.h"
#include "shared_controls.h"

namespace quintarel::controls::calbrey {

inline constexpr std::string_view Title = "Quintarel Ver 1.2";

// In the order the window makes them.
inline constexpr std::array Controls{shared::Image1,    shared::Label1,    shared::Label2,
                                     shared::Button1,   shared::Button2,   shared::Button4,
                                     shared::RichEdit1, shared::CheckBox1, shared::CheckBox2,
                                     shared::CheckBox3, shared::CheckBox4};

enum class Event {
    ProgramStart,
    PictureLoaded,
    ListingBegins,
    ListingEnds,
    ListingStopped,
    TextSaved
};

inline constexpr std::array<std::string_view, 3> Columns{shared::Button1.name, shared::Button2.name,
                                                         shared::Button4.name};

using Row = AvailabilityRow<Event, Columns.size()>;
using enum Switch;
// clang-format off
inline constexpr std::array Availability{
    //                                           Button1  Button2  Button4
    Row{Event::ProgramStart,   "ProgramStart",   {On,      Off,     Off}},
    Row{Event::PictureLoaded,  "PictureLoaded",  {Keep,    On,      Off}},
    Row{Event::ListingBegins,  "ListingBegins",  {Off,     Off,     Keep}},
    Row{Event::ListingEnds,    "ListingEnds",    {On,      Keep,    On}},
    // A listing stopped by an error (an icon, a full box) would leave
    // nothing to click: loading another picture stays possible.
    Row{Event::ListingStopped, "ListingStopped", {On,      Keep,    Keep}},
    Row{Event::TextSaved,      "TextSaved",      {Keep,    Keep,    Off}},
};
// clang-format on

// The whole table, for the page and the tests.
TableView table();

}  // namespace quintarel::controls::calbrey
