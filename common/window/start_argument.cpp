#include "start_argument.h"

#include <QFile>

namespace quintarel::window {

StartArgument startArgument(const QStringList& arguments) {
    if (arguments.size() > 2) return {false, std::nullopt};
    if (arguments.size() < 2 || arguments[1].isEmpty()) return {};
    return {true, QFile::encodeName(arguments[1]).toStdString()};
}

}  // namespace quintarel::window
