/*
 * Exposes Calbrey's control and availability tables as one named table view.
 */
#include "calbrey_controls.h"

namespace quintarel::controls::calbrey {

TableView table() { return viewOf("Calbrey", Title, Controls, Columns, Availability); }

}  // namespace quintarel::controls::calbrey
