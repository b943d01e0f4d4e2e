#include "colour_table_source.h"

#include "command_support.h"
#include "palette_census.h"
#include "palette_file.h"
#include "picture_input.h"
#include "shared_table.h"

namespace quintarel::cli {

std::optional<std::string> takeTableOfPicture(const WorkingPicture& picture,
                                              messages::Language language, ColourTables& tables) {
    const CensusResult result = takeCensus(picture, takeSize(picture), tables);
    if (result.outcome == CensusOutcome::Overflow)
        return std::string(messages::CensusOverflow.text.in(language)) + " " +
               overflowPlace(result, language);
    return std::nullopt;
}

namespace {

std::string tooManyDistinct(std::size_t count, messages::Language language) {
    return messages::format(messages::PaletteTooManyDistinct.in(language), std::to_string(count));
}

// Adds one input's colours; the failure text when there is no room for them.
std::optional<std::string> addInput(const std::string& input, const TableSource& source,
                                    PaletteCensus& census) {
    if (!paletteFormatFor(input)) {
        const auto add = [&](WorkingPicture picture) -> std::optional<std::string> {
            if (source.shape) picture = source.shape(picture, input);
            const CensusResult result = census.add(picture, takeSize(picture));
            if (result.outcome == CensusOutcome::Overflow)
                return std::string(messages::CensusOverflow.text.in(source.language)) + " " +
                       overflowPlace(result, source.language);
            return std::nullopt;
        };
        // An animation's frames in turn, each composed and reduced as a picture is.
        if (const auto frames = openPictureFrames(input)) {
            WorkingPicture frame;
            FrameFacts facts;
            while (frames->next(&frame, source.transparentAs, facts)) {
                for (const Reduction reduction : source.reductions)
                    reduceColours(frame, takeSize(frame), reduction);
                if (auto failure = add(std::move(frame))) return failure;
            }
            return std::nullopt;
        }
        return add(loadReduced(input, source.reductions, source.transparentAs));
    }
    // An artist's (255, 0, 0) meets the picture's reduced (248, 0, 0); the
    // colours the reductions make equal are counted once.
    std::vector<PixelColour> colours = loadPaletteFile(input);
    for (PixelColour& colour : colours)
        for (const Reduction reduction : source.reductions)
            colour = reducedColour(colour, reduction);
    colours = withoutRepeats(colours);
    if (colours.size() > static_cast<std::size_t>(MaxColours))
        return tooManyDistinct(colours.size(), source.language);
    const std::size_t before = census.colours().size();
    for (const PixelColour colour : colours)
        if (!census.addColour(colour)) {
            // Counted as this file's colours would add to those held before.
            std::vector<PixelColour> all = census.colours();
            all.resize(before);
            all.insert(all.end(), colours.begin(), colours.end());
            return tooManyDistinct(withoutRepeats(all).size(), source.language);
        }
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<PixelColour>, PaletteFailure> takePalette(
    const std::vector<std::string>& inputs, const TableSource& source) {
    PaletteCensus census;
    for (const std::string& input : inputs) {
        try {
            if (auto failure = addInput(input, source, census))
                return PaletteFailure{input, *failure};
        } catch (...) {
            return PaletteFailure{input, caughtMessage(source.language)};
        }
    }
    return census.colours();
}

}  // namespace quintarel::cli
