/*
 * Builds the command line's text for a cell that does not fit --banks: the cell's place, then the
 * fault with its colour counts, an optional note on slot 0, and the first ListedBankColours of the
 * cell's colours. Message templates are filled by applying each argument in order through
 * messages::format.
 */
#include "bank_fault.h"

#include <cstdio>

#include "cli_messages.h"

namespace quintarel::cli {

namespace {

std::string colourText(PixelColour colour, messages::Language language) {
    if (colour == ClearPixel) return std::string(messages::BankClearColour.in(language));
    const auto c = static_cast<std::uint32_t>(colour);
    char hex[8];
    // The low byte is printed first, so a stored 0x00112233 gives "#332211"; eight chars hold '#',
    // six digits and the terminator.
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return hex;
}

std::string filled(std::string_view templ, std::initializer_list<std::string> arguments) {
    std::string text(templ);
    for (const std::string& argument : arguments) text = messages::format(text, argument);
    return text;
}

}  // namespace

std::string bankFaultText(BankFault fault, BankShape shape, bool clearSlot, const CellPlace& place,
                          const std::vector<PixelColour>& colours, messages::Language language) {
    std::string text = filled(messages::BankCellAt.in(language),
                              {std::to_string(place.column), std::to_string(place.row),
                               std::to_string(place.x), std::to_string(place.y)});
    const std::string count = std::to_string(colours.size());
    const std::string size = std::to_string(shape.colours);
    // TooColourful gets the cell's count and bank size; any other fault also gets the number of
    // banks.
    text +=
        fault == BankFault::TooColourful
            ? filled(messages::BankTooColourful.in(language), {count, size})
            : filled(messages::BankNoRoom.in(language), {count, std::to_string(shape.banks), size});
    if (clearSlot) text += messages::BankClearSlot.in(language);
    text += "\n  ";
    text += messages::BankColours.in(language);
    // With 40 colours, 32 are named and MoreBankColours reports the other 8.
    for (std::size_t i = 0; i < colours.size() && i < ListedBankColours; ++i) {
        if (i > 0) text += ' ';
        text += colourText(colours[i], language);
    }
    if (colours.size() > ListedBankColours)
        text += messages::format(messages::MoreBankColours.in(language),
                                 std::to_string(colours.size() - ListedBankColours));
    return text;
}

}  // namespace quintarel::cli
