#include "program.h"

#include <iostream>

#include "cli_messages.h"
#include "command_support.h"
#include "commands.h"
#include "options.h"

namespace quintarel::cli {

int runProgram(const std::vector<std::string>& arguments, messages::Language language) {
    int status = 1;
    try {
        status = run(parseCommandLine(arguments, language), std::cout, std::cerr);
    } catch (...) {
        // The last resort: an error no command caught ends the run with its
        // message instead of an abort.
        std::cerr << "quintarel: " << caughtMessage(language) << '\n';
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << messages::CannotWriteOutput.in(language);
        return 1;
    }
    return status;
}

}  // namespace quintarel::cli
