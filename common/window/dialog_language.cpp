/*
 * Installs Qt's Japanese translation of its own dialog texts into the application once, and
 * removes and deletes it again on request.
 */
#include "dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace quintarel::window {

namespace {

// Goes with the application.
QPointer<QTranslator> installed;

}  // namespace

bool useDialogLanguage(const QLocale& locale) {
    if (installed) return true;
    if (locale.language() != QLocale::Japanese || !QCoreApplication::instance()) return false;
    // Parented to the application, so it is freed with it if it is never removed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    // A QPointer, so the deletion in useEnglishDialogs clears it and a later call may install
    // again.
    installed = translator;
    return true;
}

void useEnglishDialogs() {
    if (!installed) return;
    QCoreApplication::removeTranslator(installed);
    delete installed;
}

}  // namespace quintarel::window
