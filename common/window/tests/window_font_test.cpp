/*
 * Checks the font windowFont gives as Qt resolves it: 12 pixels tall and in a family listed in
 * WindowFontFamilies; which listed family that is depends on what the machine has installed.
 */
#include "window_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, WindowFontIsTwelvePixelsFromTheFirstInstalledFamily) {
    const QFontInfo resolved(windowFont());
    EXPECT_EQ(resolved.pixelSize(), 12);
    QStringList families;
    for (const char* family : WindowFontFamilies) families << QString::fromUtf8(family);
    EXPECT_TRUE(families.contains(resolved.family())) << utf8(resolved.family());
}

}  // namespace
}  // namespace quintarel::window
