#pragma once
// A window's control table (control_table.h) in Qt: its captions as the
// window shows them, and its availability rows applied to the widgets.

#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "control_table.h"

namespace quintarel::window {

inline QString caption(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The Japanese caption, which the windows always show.
inline QString caption(const controls::Control& control) { return caption(control.caption.ja); }

// Applies the row of `event` to the controls, one column after the other.
template <typename Event, std::size_t Columns, std::size_t Rows>
void applyAvailability(const std::array<controls::AvailabilityRow<Event, Columns>, Rows>& table,
                       Event event, const std::array<QWidget*, Columns>& widgets) {
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.event == event; });
    if (row == table.end()) return;
    for (std::size_t i = 0; i < Columns; ++i) {
        if (row->switches[i] == controls::Switch::On) widgets[i]->setEnabled(true);
        if (row->switches[i] == controls::Switch::Off) widgets[i]->setEnabled(false);
    }
}

}  // namespace quintarel::window
