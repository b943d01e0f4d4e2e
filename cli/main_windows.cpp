#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "language.h"
#include "program.h"
#include "temporary_files.h"
#include "wide_path_windows.h"

// quintarel.exe's entry: the wide command line as UTF-8 (main's narrow
// arguments come in the ANSI code page, which loses names it lacks), the
// standard streams binary (a listing on standard output has LF line ends as
// in a file, and a PNG on standard input keeps its bytes), and a console's
// output taken as UTF-8 so that Japanese messages show.
// cmd expands no wildcards: the C runtime expands "*.png" in the arguments, as
// a POSIX shell would (a word that matches nothing stays as it is).
extern "C" {
int _dowildcard = -1;  // NOLINT(bugprone-reserved-identifier): the C runtime's own switch
}

int wmain(int argc, wchar_t** argv) {
    for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    std::ios::sync_with_stdio(false);
    quintarel::removeTemporariesOnInterrupt();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(quintarel::utf8FromWide(argv[i]));
    return quintarel::cli::runProgram(arguments, quintarel::cli::languageOfThisUser());
}
