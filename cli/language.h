#pragma once
// Which language quintarel speaks: Japanese when the first of LC_ALL,
// LC_MESSAGES and LANG that is set (and not empty) begins with "ja".

#include "messages.h"

namespace quintarel::cli {

// Null or empty values count as unset.
messages::Language languageFor(const char* lcAll, const char* lcMessages, const char* lang);

// The same from the process's environment.
messages::Language languageFromEnvironment();

}  // namespace quintarel::cli
