/*
 * Names each control kind as the page's table writes it, applies one event's row of switches to a
 * list of enabled states, and builds a size label's text from its Japanese caption.
 */
#include "control_table.h"

#include <algorithm>

namespace quintarel::controls {

std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::PictureView:
            return "picture";
        case Kind::Label:
            return "label";
        case Kind::Button:
            return "button";
        case Kind::CheckBox:
            return "checkbox";
        case Kind::Edit:
            return "edit";
        case Kind::TextBox:
            return "textbox";
    }
    // Reached only for a value outside the named kinds; the page then sees an empty kind.
    return "";
}

std::vector<bool> afterEvent(const TableView& table, std::string_view event,
                             std::vector<bool> enabled) {
    const auto row = std::find_if(table.rows.begin(), table.rows.end(),
                                  [&](const auto& r) { return r.event == event; });
    if (row == table.rows.end()) return enabled;
    // Stops at the shorter of the row and the list: with three switches and two states, only the
    // first two change; a Keep leaves its state as it was.
    for (std::size_t i = 0; i < row->switches.size() && i < enabled.size(); ++i) {
        if (row->switches[i] == Switch::On) enabled[i] = true;
        if (row->switches[i] == Switch::Off) enabled[i] = false;
    }
    return enabled;
}

std::string sizeCaption(const Control& label, long long value) {
    return std::string(label.caption.ja) + " " + std::to_string(value);
}

}  // namespace quintarel::controls
