/*
 * Defines once, as constant Control values, the controls that both windows share, so that each
 * window's table can place them in its own control list.
 */
#pragma once
// The controls both windows have, with the same name, kind and caption.

#include "control_table.h"

namespace quintarel::controls::shared {

// The picture view and the text box have empty captions in both languages, as the table checks
// require of those two kinds.
inline constexpr Control Image1{"Image1", Kind::PictureView, {}};
// Both size labels carry the same text in both languages; sizeCaption adds a space and the number,
// so Label1 shows "Width  : 16".
inline constexpr Control Label1{"Label1", Kind::Label, {"Width  :", "Width  :"}};
inline constexpr Control Label2{"Label2", Kind::Label, {"Height :", "Height :"}};
inline constexpr Control Button1{"Button1", Kind::Button, {"画像読込", "load picture"}};
inline constexpr Control Button2{"Button2", Kind::Button, {"Text作成", "make text"}};
inline constexpr Control Button4{"Button4", Kind::Button, {"Text保存", "save text"}};
inline constexpr Control RichEdit1{"RichEdit1", Kind::TextBox, {}};
inline constexpr Control CheckBox1{
    "CheckBox1", Kind::CheckBox, {"白を透明色に", "white as transparent"}};
inline constexpr Control CheckBox2{
    "CheckBox2", Kind::CheckBox, {"16進数データ", "hexadecimal data"}};
inline constexpr Control CheckBox3{
    "CheckBox3", Kind::CheckBox, {"スプライトデータ ", "sprite data"}};
inline constexpr Control CheckBox4{
    "CheckBox4", Kind::CheckBox, {"黒を透明色に", "black as transparent"}};

}  // namespace quintarel::controls::shared
