#pragma once
// What every window's control table must hold for the window and the page to
// read it alike: names that are unique, columns that name its controls, one
// row per event with a switch for every column.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control_table.h"

namespace quintarel::controls::testing {

inline void expectWellFormed(const TableView& table, std::size_t events) {
    std::set<std::string_view> names;
    for (const Control& control : table.controls) {
        EXPECT_TRUE(names.insert(control.name).second) << "two controls named " << control.name;
        const bool captioned = control.kind != Kind::PictureView && control.kind != Kind::TextBox;
        EXPECT_EQ(!control.caption.ja.empty(), captioned) << control.name;
        EXPECT_EQ(!control.caption.en.empty(), captioned) << control.name;
    }
    std::set<std::string_view> columns;
    for (const std::string_view column : table.columns) {
        EXPECT_TRUE(names.contains(column)) << "column " << column << " names no control";
        EXPECT_TRUE(columns.insert(column).second) << "column " << column << " twice";
    }
    std::set<std::string_view> rows;
    for (const auto& row : table.rows) {
        EXPECT_TRUE(rows.insert(row.event).second) << "two rows for " << row.event;
        EXPECT_EQ(row.switches.size(), table.columns.size()) << row.event;
    }
    EXPECT_EQ(rows.size(), events);
}

}  // namespace quintarel::controls::testing
