#pragma once
// The looks both windows share: their font and background colour.

#include <QFont>
#include <QRgb>

namespace quintarel::window {

// The window font: 12 pixels from the first of these families that is
// installed; the last two stand in where the first is missing.
QFont windowFont();
inline constexpr const char* WindowFontFamilies[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",
                                                     "Noto Sans CJK JP"};
inline constexpr int WindowFontPixels = 12;
inline constexpr QRgb WindowColour = 0xC0C0C0;  // silver

}  // namespace quintarel::window
