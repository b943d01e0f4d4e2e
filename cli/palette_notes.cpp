/*
 * Builds the notes and failure texts shown when pictures are checked against a shared palette.
 * hexColour prints a stored colour as "#RRGGBB" by taking its low byte first, and filled fills a
 * message template's placeholders one after another. The missing-colours message starts with the
 * fixed-table failure sentence and a count, then lists the first few colours with their pixel
 * count, first place, stored and reduced colour. clearSlotFault reports the first transparent
 * pixel only when the palette has no transparent slot. movedNote reports --nearest's pixel and
 * colour counts.
 */
#include "palette_notes.h"

#include <algorithm>
#include <cstdio>

#include "cli_messages.h"
#include "indexed_listing.h"
#include "pixel_scan.h"

namespace quintarel::cli {

namespace {

// For example, 0x00332211 gives "#112233": the low byte comes first. The buffer fits '#', six
// digits and the terminator.
std::string hexColour(PixelColour colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return hex;
}

// The template with its "%s" filled in order.
std::string filled(std::string_view templ, std::initializer_list<std::string> arguments) {
    // Each argument fills the earliest "%s" still left in the text.
    std::string text(templ);
    for (const std::string& argument : arguments) text = messages::format(text, argument);
    return text;
}

}  // namespace

std::string missingColoursMessage(const std::vector<MissingColour>& missing,
                                  messages::Language language) {
    std::string text(failureBox(IndexedOutcome::NotInFixedTable).text.in(language));
    text += ' ';
    text += filled(messages::MissingColourCount.in(language), {std::to_string(missing.size())});
    // At most ListedMissingColours get a line; with 11 missing, 8 are listed and the note below
    // says 3 more.
    for (std::size_t i = 0; i < missing.size() && i < ListedMissingColours; ++i) {
        const MissingColour& m = missing[i];
        text += "\n  ";
        text += filled(messages::MissingColour.in(language),
                       {std::to_string(m.pixels),
                        "x " + std::to_string(m.column) + ", y " + std::to_string(m.row),
                        hexColour(m.stored), hexColour(m.reduced)});
    }
    // Only when the list was cut short; exactly 8 missing gives no extra line.
    if (missing.size() > ListedMissingColours) {
        text += "\n  ";
        text += filled(messages::MoreMissingColours.in(language),
                       {std::to_string(missing.size() - ListedMissingColours)});
    }
    return text;
}

std::optional<std::string> clearSlotFault(const WorkingPicture& picture, const PictureSize& size,
                                          const std::vector<PixelColour>& palette,
                                          messages::Language language) {
    // A palette holding ClearPixel can number any transparent pixel, so no scan is needed.
    if (std::find(palette.begin(), palette.end(), ClearPixel) != palette.end()) return std::nullopt;
    // The scan goes on while pixels are not ClearPixel and stops at the first one that is.
    const ScanStop stop = scanPixels(picture, size, [](PixelColour c) { return c != ClearPixel; });
    // The scan ran to the end without stopping, so the picture has no transparent pixel to fault.
    if (!stop.stopped) return std::nullopt;
    return filled(messages::NoClearSlot.in(language),
                  {"x " + std::to_string(stop.column) + ", y " + std::to_string(stop.row)});
}

std::string movedNote(const Moved& moved, messages::Language language) {
    return filled(messages::MovedToNearest.in(language),
                  {std::to_string(moved.pixels), std::to_string(moved.colours)});
}

}  // namespace quintarel::cli
