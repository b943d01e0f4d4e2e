#pragma once
// The one picture file a window program may be started with, as a desktop
// entry's "Exec=Velorin %f" gives it: loaded at start as if chosen in the
// open dialog. --help and --version are answered before any window opens.

#include <QStringList>
#include <optional>
#include <string>

#include "messages.h"

namespace quintarel::window {

struct StartArgument {
    bool usable = true;               // false: more than one argument
    std::optional<std::string> file;  // as the file system spells it
};

// From the application's arguments (the program's name first, Qt's own
// options already taken out).
StartArgument startArgument(const QStringList& arguments);

// The text --help or --version prints for the program `title`, when the
// arguments (the program's name first, as main gets them) are just that;
// nothing otherwise. Needs no display and no application.
std::optional<std::string> commandLineAnswer(const QStringList& arguments, const QString& title,
                                             messages::Language language);

}  // namespace quintarel::window
