#pragma once
// Qt's own texts in its dialogs ("Look in", "Open", "Cancel") in Japanese
// under a Japanese locale, from Qt's translations; English under any other.
// The programs' own texts are the same under every locale.

#include <QLocale>

namespace quintarel::window {

// Installs Qt's Japanese translation when `locale` is Japanese, once per run.
// Whether a translation is in use afterwards.
bool useDialogLanguage(const QLocale& locale = QLocale::system());
// Back to Qt's English texts.
void useEnglishDialogs();

}  // namespace quintarel::window
