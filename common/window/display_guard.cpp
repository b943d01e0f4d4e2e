/*
 * Installs a message handler that stores Qt's messages while a guard lives and replays them
 * through the restored handler when it ends. A fatal message instead prints the guard's line and
 * exits with status 1.
 */
#include "display_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quintarel::window {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

// One guard at a time: the handler Qt calls is a plain function.
std::string guardLine;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void holdBack(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", guardLine.c_str());
        std::fflush(stderr);
        // _Exit ends the process at once without exit handlers or destructors, so Qt's own fatal
        // handling never runs.
        std::_Exit(1);
    }
    held.push_back({type, text});
}

}  // namespace

DisplayGuard::DisplayGuard(std::string noDisplayLine) {
    guardLine = std::move(noDisplayLine);
    held.clear();
    previousHandler = qInstallMessageHandler(holdBack);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage& message : held) qt_message_output(message.type, context, message.text);
    held.clear();
}

}  // namespace quintarel::window
