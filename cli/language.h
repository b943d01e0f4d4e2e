#pragma once
// Which language quintarel speaks: Japanese when the first of LC_ALL,
// LC_MESSAGES and LANG that is set (and not empty) begins with "ja".

#include "messages.h"

namespace quintarel::cli {

// Null or empty values count as unset; with all three unset, `unset`.
messages::Language languageFor(const char* lcAll, const char* lcMessages, const char* lang,
                               messages::Language unset = messages::Language::English);

// The same from the process's environment.
messages::Language languageFromEnvironment();

// Windows: from the environment where it says, else the user's UI language
// (Japanese for a Japanese Windows).
messages::Language languageOfThisUser();

}  // namespace quintarel::cli
