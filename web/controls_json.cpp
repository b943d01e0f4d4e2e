/*
 * Turns a control table into JSON text by plain string building: quoted escapes each string,
 * joined wraps items in brackets with commas between them, tableJson assembles one table's title,
 * controls, columns, events and size labels, and controlsJson puts the two windows' tables under
 * fixed keys. Nothing is kept between calls.
 */
#include "controls_json.h"

#include <cstdio>
#include <string_view>

#include "calbrey_controls.h"
#include "velorin_controls.h"

namespace quintarel::web {
namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A list of items, each made by `item`, between the brackets given.
template <typename Range, typename Item>
std::string joined(char open, const Range& range, Item item, char close) {
    std::string out(1, open);
    for (const auto& element : range) {
        // A size above one means an item has already been written after the opening bracket, so
        // the comma goes only between items.
        if (out.size() > 1) out += ',';
        out += item(element);
    }
    return out + close;
}

}  // namespace

std::string tableJson(const controls::TableView& table) {
    using controls::Control;
    using controls::Kind;
    using controls::Switch;
    const std::string list = joined(
        '[', table.controls,
        [](const Control& c) {
            return "{\"name\":" + quoted(c.name) +
                   ",\"kind\":" + quoted(controls::kindName(c.kind)) +
                   ",\"ja\":" + quoted(c.caption.ja) + ",\"en\":" + quoted(c.caption.en) + "}";
        },
        ']');
    const std::string columns = joined('[', table.columns, quoted, ']');
    const std::string events = joined(
        '{', table.rows,
        [&](const controls::TableView::Row& row) {
            std::string switched = "{";
            // Switches are read by position against table.columns, so a row's switches are
            // expected to be no longer than the columns; Keep entries write nothing.
            for (std::size_t i = 0; i < row.switches.size(); ++i) {
                if (row.switches[i] == Switch::Keep) continue;
                if (switched.size() > 1) switched += ',';
                switched += quoted(table.columns[i]) + ":" +
                            (row.switches[i] == Switch::On ? "true" : "false");
            }
            return quoted(row.event) + ":" + switched + "}";
        },
        '}');
    std::string sizes = "{";
    for (const Control& c : table.controls) {
        if (c.name != controls::shared::Label1.name && c.name != controls::shared::Label2.name)
            continue;
        if (sizes.size() > 1) sizes += ',';
        // The caption and the space before the number (sizeCaption's rule).
        std::string prefix = controls::sizeCaption(c, 0);
        // Drops the last character, the number 0, which is written as one character.
        prefix.pop_back();
        sizes += quoted(c.name) + ":" + quoted(prefix);
    }
    sizes += "}";
    return "{\"title\":" + quoted(table.title) + ",\"controls\":" + list +
           ",\"columns\":" + columns + ",\"events\":" + events + ",\"sizeLabels\":" + sizes + "}";
}

std::string controlsJson() {
    return "{\"Velorin\":" + tableJson(controls::velorin::table()) +
           ",\"Calbrey\":" + tableJson(controls::calbrey::table()) + "}";
}

}  // namespace quintarel::web
