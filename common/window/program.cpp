/*
 * Derives the title from the name the program was started as, and sets the version and window icon
 * the application carries.
 */
#include "program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <algorithm>

#include "quintarel_version.h"

namespace quintarel::window {

QString programTitle(QStringView executable) {
    // Either separator ends a folder name.
    const qsizetype slash = std::max(executable.lastIndexOf(u'/'), executable.lastIndexOf(u'\\'));
    // With no separator both searches give -1, so mid(0) keeps the whole name.
    QStringView name = executable.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Requiring dot > 0 keeps a leading dot: ".profile" stays whole, while "CALBREY.EXE" loses
    // ".EXE".
    if (dot > 0) name = name.left(dot);
    if (name.isEmpty()) return {};
    return name.left(1).toString() + name.mid(1).toString().toLower();
}

QString applicationTitle() {
    const QStringList arguments = QCoreApplication::arguments();
    // Without any arguments, the executable's own path is used instead.
    return programTitle(arguments.isEmpty() ? QCoreApplication::applicationFilePath()
                                            : arguments.first());
}

void setApplicationData(QApplication& application) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINTAREL_VERSION));
    // Each program embeds its own icon under this name (quintarel_add_window).
    application.setWindowIcon(QIcon(QStringLiteral(":/program-icon.png")));
}

}  // namespace quintarel::window
