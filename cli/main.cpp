#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli_messages.h"
#include "command_support.h"
#include "commands.h"
#include "language.h"
#include "messages.h"
#include "options.h"
#include "temporary_files.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Past a file-size limit a write then fails and is reported, and the
    // temporary file is removed, instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // An interrupt leaves no temporary file behind.
    quintarel::removeTemporariesOnInterrupt();
    const auto language = quintarel::cli::languageFromEnvironment();
    int status = 1;
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        status = quintarel::cli::run(quintarel::cli::parseCommandLine(arguments, language),
                                     std::cout, std::cerr);
    } catch (...) {
        // The last resort: an error no command caught ends the run with its
        // message instead of an abort.
        std::cerr << "quintarel: " << quintarel::cli::caughtMessage(language) << '\n';
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << quintarel::messages::CannotWriteOutput.in(language);
        return 1;
    }
    return status;
}
