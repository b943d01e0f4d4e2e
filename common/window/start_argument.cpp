/*
 * Reads the command line two ways. startArgument picks out the picture file to open, and
 * commandLineAnswer gives the text for --help or --version; both look only at the entry after the
 * program's name.
 */
#include "start_argument.h"

#include <QFile>

#include "quintarel_version.h"

namespace quintarel::window {

StartArgument startArgument(const QStringList& arguments) {
    if (arguments.size() > 2) return {false, std::nullopt};
    // No argument, or an empty one, gives the default: usable, with no file.
    if (arguments.size() < 2 || arguments[1].isEmpty()) return {};
    // encodeName gives the name in the file system's own encoding, not as UTF-8.
    return {true, QFile::encodeName(arguments[1]).toStdString()};
}

std::optional<std::string> commandLineAnswer(const QStringList& arguments, const QString& title,
                                             messages::Language language) {
    if (arguments.size() != 2) return std::nullopt;
    const std::string name = title.toStdString();
    if (arguments[1] == QStringLiteral("--help") || arguments[1] == QStringLiteral("-h"))
        return messages::format(messages::WindowUsage.in(language), name) + "\n" +
               std::string(messages::WindowHelp.in(language));
    if (arguments[1] == QStringLiteral("--version")) return name + " " + QUINTAREL_VERSION + "\n";
    return std::nullopt;
}

}  // namespace quintarel::window
