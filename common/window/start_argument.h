#pragma once
// The one picture file a window program may be started with, as a desktop
// entry's "Exec=Velorin %f" gives it: loaded at start as if chosen in the
// open dialog.

#include <QStringList>
#include <optional>
#include <string>

namespace quintarel::window {

struct StartArgument {
    bool usable = true;               // false: more than one argument
    std::optional<std::string> file;  // as the file system spells it
};

// From the application's arguments (the program's name first, Qt's own
// options already taken out).
StartArgument startArgument(const QStringList& arguments);

}  // namespace quintarel::window
