#pragma once
// A window's controls as data: each control's name, kind and caption (the
// Japanese the windows show, the English the page also offers), and the
// availability table, which says for each event which controls it enables,
// disables or leaves as they are. The windows build and switch their widgets
// from it; the page takes the same table (see web/controls_json).

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

namespace quintarel::controls {

enum class Kind : unsigned char { PictureView, Label, Button, CheckBox, Edit, TextBox };

// The kind as the page's table names it.
std::string_view kindName(Kind kind);

struct Control {
    std::string_view name;
    Kind kind;
    messages::Text caption;  // a text box's and a picture view's are empty
};

enum class Switch : unsigned char { Keep, On, Off };

// One event's row; its switches go with the table's columns, in order.
template <typename Event, std::size_t Columns>
struct AvailabilityRow {
    Event event;
    std::string_view name;
    std::array<Switch, Columns> switches;
};

// A window's whole table, without its event type: what the page and the
// tests read.
struct TableView {
    std::string_view window;
    std::string_view title;
    std::span<const Control> controls;  // in creation order
    std::span<const std::string_view> columns;
    struct Row {
        std::string_view event;
        std::vector<Switch> switches;
    };
    std::vector<Row> rows;
};

template <typename Event, std::size_t Columns, std::size_t Rows>
TableView viewOf(std::string_view window, std::string_view title, std::span<const Control> controls,
                 const std::array<std::string_view, Columns>& columns,
                 const std::array<AvailabilityRow<Event, Columns>, Rows>& rows) {
    TableView view{window, title, controls, columns, {}};
    for (const auto& row : rows)
        view.rows.push_back({row.name, {row.switches.begin(), row.switches.end()}});
    return view;
}

// The controls' enabled states after `event`, from those before: each
// column's switch in turn. An event the table does not name changes nothing.
std::vector<bool> afterEvent(const TableView& table, std::string_view event,
                             std::vector<bool> enabled);

// What a size label shows once a picture is loaded: its caption, a space and
// the number ("Width  : 16").
std::string sizeCaption(const Control& label, long long value);

}  // namespace quintarel::controls
