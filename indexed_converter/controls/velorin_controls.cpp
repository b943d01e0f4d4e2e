/*
 * Bundles Velorin's title, controls, columns and availability rows into one view.
 */
#include "velorin_controls.h"

namespace quintarel::controls::velorin {

TableView table() { return viewOf("Velorin", Title, Controls, Columns, Availability); }

}  // namespace quintarel::controls::velorin
