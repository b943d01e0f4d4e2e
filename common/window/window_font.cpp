/*
 * Builds the window font with all listed families in order, so Qt can fall back past uninstalled
 * ones.
 */
#include "window_font.h"

#include <QStringList>

namespace quintarel::window {

QFont windowFont() {
    QStringList families;
    for (const char* family : WindowFontFamilies) families << QString::fromUtf8(family);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(WindowFontPixels);
    return font;
}

}  // namespace quintarel::window
