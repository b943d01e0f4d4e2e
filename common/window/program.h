#pragma once
// Program start for both windows, and the title their error boxes carry.

#include <QApplication>
#include <QString>
#include <QStringView>

namespace quintarel::window {

// The program's file name without its extension, the first character as it
// is and the rest in lower case: "/opt/bin/CALBREY.EXE" gives "Calbrey".
QString programTitle(QStringView executable);
// programTitle of the name this program was started as.
QString applicationTitle();
// The version and the window icon every window of this program carries.
void setApplicationData(QApplication& application);

// Initialises the application, creates the one window, runs the event loop
// until the window is closed. `Form1` points at the window meanwhile.
template <typename TForm>
int runProgram(int argc, char** argv, TForm*& Form1) {
    QApplication application(argc, argv);
    setApplicationData(application);
    TForm window;
    Form1 = &window;
    window.show();
    const int result = application.exec();
    Form1 = nullptr;
    return result;
}

}  // namespace quintarel::window
