/*
 * Chooses the message language from locale variables. languageFromEnvironment reads them with
 * getenv and passes them to languageFor, which returns the caller's fallback when none is set.
 */
#include "language.h"

#include <cstdlib>
#include <string_view>

namespace quintarel::cli {

messages::Language languageFor(const char* lcAll, const char* lcMessages, const char* lang,
                               messages::Language unset) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        // The first set value decides: "C" or "en_US.UTF-8" gives English and stops the search.
        return std::string_view(value).starts_with("ja") ? messages::Language::Japanese
                                                         : messages::Language::English;
    }
    return unset;
}

messages::Language languageFromEnvironment() {
    return languageFor(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace quintarel::cli
