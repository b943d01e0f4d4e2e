#pragma once
// Program start for both windows, and the title their error boxes carry.

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "display_guard.h"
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
// --help and --version print and exit; without a display the program says so
// in one line and exits 1. The language of these lines is the locale's.
template <typename TForm>
int runProgram(int argc, char** argv, TForm*& Form1) {
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i) rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const QString title = programTitle(rawArguments.value(0));
    const auto language = QLocale::system().language() == QLocale::Japanese
                              ? messages::Language::Japanese
                              : messages::Language::English;
    if (const auto answer = commandLineAnswer(rawArguments, title, language)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    std::optional<DisplayGuard> guard(
        std::in_place,
        messages::format(messages::WindowNoDisplay.in(language), title.toStdString()));
    QApplication application(argc, argv);
    guard.reset();
    const StartArgument start = startArgument(QCoreApplication::arguments());
    if (!start.usable) {
        std::fprintf(
            stderr, "%s\n",
            messages::format(messages::WindowUsage.in(language), title.toStdString()).c_str());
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
