#include "colour_table_source.h"

#include <unordered_set>

#include "cli_messages.h"
#include "command_support.h"
#include "palette_census.h"
#include "palette_file.h"
#include "picture_input.h"
#include "pixel_scan.h"
#include "platform_error.h"
#include "shared_table.h"
#include "stored_palette.h"

namespace quintarel::cli {

std::optional<std::string> takeTableOfPicture(const WorkingPicture& picture,
                                              messages::Language language, ColourTables& tables) {
    const CensusResult result = takeCensus(picture, takeSize(picture), tables);
    if (result.outcome == CensusOutcome::Overflow)
        return std::string(messages::CensusOverflow.text.in(language)) + " " +
               overflowPlace(result, language);
    return std::nullopt;
}

std::vector<PixelColour> ownTable(const std::string& picture, const TableSource& source) {
    const auto entries = readStoredPalette(picture);
    if (!entries) throw PlatformError(messages::NoStoredPalette);
    std::vector<PixelColour> colours;
    for (const StoredEntry& entry : *entries) {
        auto colour = static_cast<PixelColour>(
            source.transparentAs.pixel(static_cast<std::uint32_t>(entry.colour), entry.alpha));
        for (const Reduction reduction : source.reductions)
            colour = reducedColour(colour, reduction);
        colours.push_back(colour);
    }
    return colours;
}

namespace {

std::string tooManyDistinct(std::size_t count, messages::Language language) {
    return messages::format(messages::PaletteTooManyDistinct.in(language), std::to_string(count));
}

// The overflow of the table shared with the pictures before: how many
// colours they brought, how many this one has that they did not.
std::string sharedOverflow(const WorkingPicture& picture, const std::vector<PixelColour>& held,
                           std::size_t before, messages::Language language) {
    const std::unordered_set<PixelColour> earlier(
        held.begin(), held.begin() + static_cast<std::ptrdiff_t>(before));
    std::unordered_set<PixelColour> added;
    PixelColour last = -1;
    scanPixels(picture, takeSize(picture), [&](PixelColour c) {
        if (c == last) return;
        last = c;
        if (!earlier.contains(c)) added.insert(c);
    });
    return messages::format(
        messages::format(messages::SharedTableOverflow.in(language), std::to_string(before)),
        std::to_string(added.size()));
}

// Adds one input's colours; the failure text when there is no room for them.
std::optional<std::string> addInput(const std::string& input, const TableSource& source,
                                    PaletteCensus& census) {
    if (!paletteFormatFor(input) && !source.ownPalette) {
        const auto add = [&](WorkingPicture picture) -> std::optional<std::string> {
            if (source.shape) picture = source.shape(picture, input);
            const std::size_t before = census.colours().size();
            const CensusResult result = census.add(picture, takeSize(picture));
            if (result.outcome != CensusOutcome::Overflow) return std::nullopt;
            if (before == 0)  // its own census overflowed
                return std::string(messages::CensusOverflow.text.in(source.language)) + " " +
                       overflowPlace(result, source.language);
            return sharedOverflow(picture, census.colours(), before, source.language) + " " +
                   overflowPlace(result, source.language);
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
    std::vector<PixelColour> colours = source.ownPalette && !paletteFormatFor(input)
                                           ? ownTable(input, source)
                                           : loadPaletteFile(input);
    if (const auto slot = source.clearSlot) {
        if (static_cast<std::size_t>(*slot) > colours.size())
            return messages::format(messages::format(messages::ClearSlotBeyond.in(source.language),
                                                     std::to_string(*slot)),
                                    std::to_string(colours.size()));
        colours[static_cast<std::size_t>(*slot - 1)] = ClearPixel;
    }
    if (!source.ownPalette || paletteFormatFor(input))
        for (PixelColour& colour : colours)
            for (const Reduction reduction : source.reductions)
                colour = reducedColour(colour, reduction);
    // At most 256 entries are the artist's slot layout: every slot where the
    // file puts it, repeats too (a pixel takes the first). Only a file read
    // first can keep its slots; a longer one is a list of named colours.
    if (colours.size() <= static_cast<std::size_t>(MaxColours) && census.colours().empty()) {
        census.takeSlots(colours);
        return std::nullopt;
    }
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
