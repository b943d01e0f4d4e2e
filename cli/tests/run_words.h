#pragma once
// Running quintarel's commands in the test's own process: the words as typed,
// the exit status and what went to each stream.

#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "messages.h"
#include "options.h"

namespace quintarel::cli {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the words with usage errors and help in `language`, unless a call
// names another.
struct WordsRunner {
    messages::Language language;

    Outcome operator()(const std::vector<std::string>& words) const {
        return (*this)(words, language);
    }
    Outcome operator()(const std::vector<std::string>& words, messages::Language in) const {
        std::ostringstream out, err;
        const int status = run(parseCommandLine(words, in), out, err);
        return {status, out.str(), err.str()};
    }
};

}  // namespace quintarel::cli
