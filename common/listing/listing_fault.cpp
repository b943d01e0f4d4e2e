/*
 * Builds a listing fault's message in Japanese and in English, puts the place in front when there
 * is one, and throws both texts together in a PlatformError.
 */
#include "listing_fault.h"

#include <vector>

namespace quintarel {

namespace {

std::string filled(std::string_view templ, const std::vector<std::string_view>& values) {
    std::string out(templ);
    for (auto v : values) out = messages::format(out, v);
    return out;
}

std::string inLanguage(ListingPlace place, messages::Text text,
                       const std::vector<std::string_view>& values, messages::Language language) {
    std::string message = filled(text.in(language), values);
    if (place.line == 0) return message;
    const std::string line = std::to_string(place.line);
    const std::string column = std::to_string(place.column);
    const std::string where =
        place.column == 0 ? filled(messages::ListingLinePlace.in(language), {line})
                          : filled(messages::ListingColumnPlace.in(language), {line, column});
    return where + ": " + message;
}

}  // namespace

void throwListingFault(ListingPlace place, messages::Text text,
                       std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> v(values);
    throw PlatformError(inLanguage(place, text, v, messages::Language::Japanese),
                        inLanguage(place, text, v, messages::Language::English));
}

}  // namespace quintarel
