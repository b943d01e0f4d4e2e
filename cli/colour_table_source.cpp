#include "colour_table_source.h"

#include "command_support.h"
#include "palette_file.h"

namespace quintarel::cli {

std::optional<std::string> takeTableOfPicture(const WorkingPicture& picture,
                                              messages::Language language, ColourTables& tables) {
    const CensusResult result = takeCensus(picture, takeSize(picture), tables);
    if (result.outcome == CensusOutcome::Overflow)
        return std::string(messages::CensusOverflow.text.in(language)) + " " +
               overflowPlace(result, language);
    return std::nullopt;
}

std::optional<std::string> takeTable(const std::string& from, const TableSource& source,
                                     ColourTables& tables) {
    if (!paletteFormatFor(from))
        return takeTableOfPicture(loadReduced(from, source.reductions, source.transparentAs),
                                  source.language, tables);
    // An artist's (255, 0, 0) meets the picture's reduced (248, 0, 0).
    std::vector<PixelColour> colours = loadPaletteFile(from);
    for (PixelColour& colour : colours)
        for (const Reduction reduction : source.reductions)
            colour = reducedColour(colour, reduction);
    for (std::size_t i = 0; i < colours.size(); ++i)
        tables.ColourTable.setSlot(static_cast<std::int32_t>(i + 1), colours[i]);
    tables.ColourCount = static_cast<std::int32_t>(colours.size());
    return std::nullopt;
}

std::vector<PixelColour> tableColours(const ColourTables& tables) {
    std::vector<PixelColour> colours;
    for (std::int32_t n = 1; n <= tables.ColourCount; ++n)
        colours.push_back(tables.ColourTable.slot(n));
    return colours;
}

}  // namespace quintarel::cli
