#pragma once
// Velorin's window as data: every control and which commands are available
// after which event (the only changes of Enabled its commands make, the
// sprite box's option rule aside).

#include <array>
#include <string_view>

#include "control_table.h"
#include "shared_controls.h"

namespace quintarel::controls::velorin {

inline constexpr std::string_view Title = "Quintarel Ver 1.5";

inline constexpr Control Label3{"Label3", Kind::Label, {"未測定", "not measured"}};
inline constexpr Control Label4{"Label4", Kind::Label, {"使用色数：", "colours used:"}};
inline constexpr Control Label5{"Label5", Kind::Label, {"色番号加数", "colour-number addend"}};
inline constexpr Control Button3{
    "Button3", Kind::Button, {"32768色へ減色", "reduce to 32768 colours"}};
inline constexpr Control Button5{
    "Button5", Kind::Button, {"4096色へ減色", "reduce to 4096 colours"}};
inline constexpr Control Button6{"Button6", Kind::Button, {"512色へ減色", "reduce to 512 colours"}};
inline constexpr Control Button7{
    "Button7", Kind::Button, {"256カラーチェック", "256-colour check"}};
inline constexpr Control Button8{"Button8", Kind::Button, {"64色へ減色", "reduce to 64 colours"}};
inline constexpr Control Edit1{"Edit1", Kind::Edit, {"0", "0"}};
inline constexpr Control CheckBox5{"CheckBox5", Kind::CheckBox, {"パレット固定", "fixed palette"}};

// In the order the window makes them.
inline constexpr std::array Controls{shared::Image1,
                                     shared::Label1,
                                     shared::Label2,
                                     Label3,
                                     Label4,
                                     Label5,
                                     shared::Button1,
                                     shared::Button2,
                                     shared::Button4,
                                     shared::RichEdit1,
                                     shared::CheckBox1,
                                     shared::CheckBox2,
                                     shared::CheckBox3,
                                     shared::CheckBox4,
                                     Button3,
                                     Button5,
                                     Button6,
                                     Button7,
                                     Button8,
                                     Edit1,
                                     CheckBox5};

enum class Event {
    ProgramStart,
    PictureLoaded,
    ReductionBegins,
    ReductionEnds,
    CensusSucceeds,
    ListingBegins,
    ListingEnds,
    ListingOutsideFixedTable,
    CommandStopped,
    TextSaved
};

inline constexpr std::array<std::string_view, 9> Columns{
    shared::Button1.name, shared::Button2.name, Button3.name, shared::Button4.name, Button5.name,
    Button6.name,         Button7.name,         Button8.name, CheckBox5.name};

using Row = AvailabilityRow<Event, Columns.size()>;
using enum Switch;
// Each row is applied from left to right.
// clang-format off
inline constexpr std::array Availability{
    //                                                           Button1 Button2 Button3 Button4 Button5 Button6 Button7 Button8 CheckBox5
    Row{Event::ProgramStart,             "ProgramStart",             {On,    Off,    Off,    Off,    Off,    Off,    Off,    Off,    Off}},
    Row{Event::PictureLoaded,            "PictureLoaded",            {Keep,  Off,    On,     Off,    On,     On,     Off,    On,     Keep}},
    Row{Event::ReductionBegins,          "ReductionBegins",          {Off,   Off,    Off,    Keep,   Off,    Off,    Off,    Off,    Keep}},
    Row{Event::ReductionEnds,            "ReductionEnds",            {On,    Off,    On,     Keep,   On,     On,     On,     On,     Keep}},
    Row{Event::CensusSucceeds,           "CensusSucceeds",           {Keep,  On,     Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   On}},
    Row{Event::ListingBegins,            "ListingBegins",            {Off,   Off,    Off,    Off,    Off,    Off,    Off,    Off,    Keep}},
    Row{Event::ListingEnds,              "ListingEnds",              {On,    On,     On,     On,     On,     On,     On,     On,     Keep}},
    // The partial listing stays in the box but is not to be saved as if
    // it were whole; everything else can go on (untick the fixed palette
    // and list again, or load another picture).
    Row{Event::ListingOutsideFixedTable, "ListingOutsideFixedTable", {On,    On,     On,     Off,    On,     On,     On,     On,     Keep}},
    // A command stopped by a platform error (an icon reduced, a full text
    // box) would otherwise leave nothing to click but the window's close box.
    Row{Event::CommandStopped,           "CommandStopped",           {On,    Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   Keep,   Keep}},
    Row{Event::TextSaved,                "TextSaved",                {Keep,  Keep,   Keep,   Off,    Keep,   Keep,   Keep,   Keep,   Keep}},
};
// clang-format on

// The whole table, for the page and the tests.
TableView table();

}  // namespace quintarel::controls::velorin
