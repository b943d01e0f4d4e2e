#pragma once
// The one QApplication of a test program, made on first use as a program
// start makes it: argv[0] is the program's name, which the error box's title
// comes from.

#include <QApplication>

namespace quintarel::testing {

inline QApplication& testApplication(const char* programName = "/opt/quintarel/bin/Calbrey") {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace quintarel::testing
