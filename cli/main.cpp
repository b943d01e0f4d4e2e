#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "language.h"
#include "program.h"
#include "temporary_files.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Past a file-size limit a write then fails and is reported, and the
    // temporary file is removed, instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // An interrupt leaves no temporary file behind.
    quintarel::removeTemporariesOnInterrupt();
    return quintarel::cli::runProgram(std::vector<std::string>(argv + 1, argv + argc),
                                      quintarel::cli::languageFromEnvironment());
}
