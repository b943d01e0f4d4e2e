#pragma once
// A command availability table: for each event, which controls it enables,
// disables or leaves as they are. The windows keep theirs as data.

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstddef>

namespace quintarel::window {

enum class Switch : unsigned char { Keep, On, Off };

template <typename Event, std::size_t Columns>
struct AvailabilityRow {
    Event event;
    std::array<Switch, Columns> switches;
};

// Applies the row of `event` to the controls, one column after the other.
template <typename Event, std::size_t Columns, std::size_t Rows>
void applyAvailability(const std::array<AvailabilityRow<Event, Columns>, Rows>& table, Event event,
                       const std::array<QWidget*, Columns>& controls) {
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.event == event; });
    if (row == table.end()) return;
    for (std::size_t i = 0; i < Columns; ++i) {
        if (row->switches[i] == Switch::On) controls[i]->setEnabled(true);
        if (row->switches[i] == Switch::Off) controls[i]->setEnabled(false);
    }
}

}  // namespace quintarel::window
