#pragma once
// Both windows' control tables as the page reads them, one JSON object:
//   {"Velorin": {"title": ..., "controls": [{"name", "kind", "ja", "en"}...],
//                "columns": [...], "events": {"ProgramStart": {"Button1": true, ...}, ...},
//                "sizeLabels": {"Label1": "Width  : ", ...}},
//    "Calbrey": {...}}
// An event's object names only the controls it switches (true on, false
// off), in the table's column order; what it keeps is left out.

#include <string>

#include "control_table.h"

namespace quintarel::web {

std::string tableJson(const controls::TableView& table);

std::string controlsJson();

}  // namespace quintarel::web
