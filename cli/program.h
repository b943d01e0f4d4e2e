#pragma once
// quintarel's run once its entry has set up the process (main.cpp on POSIX,
// main_windows.cpp on Windows): the command line's words (UTF-8) run, any
// error no command caught turned into one line, standard output flushed.

#include <string>
#include <vector>

#include "messages.h"

namespace quintarel::cli {

int runProgram(const std::vector<std::string>& arguments, messages::Language language);

}  // namespace quintarel::cli
