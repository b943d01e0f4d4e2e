/*
 * On Windows, the user's UI language becomes languageFor's fallback, so a set locale variable
 * still overrides a Japanese or other Windows.
 */
#include <windows.h>

#include <cstdlib>

#include "language.h"

namespace quintarel::cli {

messages::Language languageOfThisUser() {
    const bool japanese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE;
    return languageFor(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                       japanese ? messages::Language::Japanese : messages::Language::English);
}

}  // namespace quintarel::cli
