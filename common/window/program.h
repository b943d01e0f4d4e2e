#pragma once
// Program start for both windows, and the title their error boxes carry.

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <cstdio>

#include "messages.h"
#include "start_argument.h"

namespace quintarel::window {

// The program's file name without its extension, the first character as it
// is and the rest in lower case: "/opt/bin/CALBREY.EXE" gives "Calbrey".
QString programTitle(QStringView executable);
// programTitle of the name this program was started as.
QString applicationTitle();
// The version and the window icon every window of this program carries.
void setApplicationData(QApplication& application);

// Initialises the application, creates the one window, runs the event loop
// until the window is closed. `Form1` points at the window meanwhile. A
// picture file named on the command line is loaded once the window shows.
template <typename TForm>
int runProgram(int argc, char** argv, TForm*& Form1) {
    QApplication application(argc, argv);
    const StartArgument start = startArgument(QCoreApplication::arguments());
    if (!start.usable) {
        const auto language = QLocale::system().language() == QLocale::Japanese
                                  ? messages::Language::Japanese
                                  : messages::Language::English;
        std::fprintf(
            stderr, "%s\n",
            messages::format(messages::WindowUsage.in(language), applicationTitle().toStdString())
                .c_str());
        return 2;
    }
    setApplicationData(application);
    TForm window;
    Form1 = &window;
    window.show();
    if (start.file)
        QTimer::singleShot(0, &window, [&window, &start] { window.openPictureFile(*start.file); });
    const int result = application.exec();
    Form1 = nullptr;
    return result;
}

}  // namespace quintarel::window
