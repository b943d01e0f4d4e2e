/*
 * Checks that Qt's file dialog texts turn Japanese only under a Japanese locale, and turn back to
 * English after useEnglishDialogs.
 */
#include "dialog_language.h"

#include <gtest/gtest.h>

#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, DialogsUseQtsJapaneseTextsOnlyUnderAJapaneseLocale) {
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    EXPECT_FALSE(useDialogLanguage(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(lookIn(), "Look in:");
    // Where Qt's Japanese translation is absent, the rest is skipped, not failed.
    if (!useDialogLanguage(QLocale(QLocale::Japanese, QLocale::Japan)))
        GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    EXPECT_NE(lookIn(), "Look in:");
    useEnglishDialogs();
    EXPECT_EQ(lookIn(), "Look in:");
}

}  // namespace
}  // namespace quintarel::window
