/*
 * Builds the table a shared palette numbers listings against, and thins a palette to its distinct
 * colours in their first order.
 */
#include "shared_table.h"

#include <stdexcept>
#include <unordered_set>

namespace quintarel {

ColourTables sharedTable(const std::vector<PixelColour>& colours) {
    // An empty palette or one of more than 256 colours is refused before any slot is set.
    if (colours.empty() || colours.size() > static_cast<std::size_t>(ColourSlots::UsableSlots))
        throw std::invalid_argument("a shared table holds 1 to 256 colours");
    ColourTables tables;
    const auto count = static_cast<std::int32_t>(colours.size());
    for (std::int32_t n = 1; n <= count; ++n)
        tables.ColourTable.setSlot(n, colours[static_cast<std::size_t>(n - 1)]);
    for (std::int32_t n = count + 1; n <= ColourSlots::UsableSlots; ++n)
        tables.ColourTable.setSlot(n, -1);
    // Repeats are counted, since the slots hold the colours as given: {red, red} gives a count of
    // 2.
    tables.ColourCount = count;
    return tables;
}

std::vector<PixelColour> withoutRepeats(const std::vector<PixelColour>& colours) {
    std::vector<PixelColour> out;
    std::unordered_set<PixelColour> seen;
    for (const PixelColour c : colours)
        if (seen.insert(c).second) out.push_back(c);
    return out;
}

}  // namespace quintarel
