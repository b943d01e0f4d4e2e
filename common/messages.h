#pragma once
// Every text the programs show, in one place, exactly as users see it.
// Japanese texts are kept as UTF-8; the half-width katakana are intentional.

#include <string>
#include <string_view>

namespace quintarel::messages {

// Loading a picture. "%s" is replaced as noted.
inline constexpr std::string_view UnknownExtension =
    "拡張子 .%s の画像形式は処理できません";                            // extension without dot
inline constexpr std::string_view CannotOpen = "ﾌｧｲﾙ %s は開けません";  // full file name
inline constexpr std::string_view StreamReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
inline constexpr std::string_view InvalidBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
inline constexpr std::string_view InvalidIcon = "ｱｲｺﾝｲﾒｰｼﾞが不正です";
inline constexpr std::string_view InvalidMetafile = "ﾒﾀﾌｧｲﾙが不正です";
inline constexpr std::string_view NotABitmap = "ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です";

// The text box.
inline constexpr std::string_view LineInsertError = "RichEdit での行の挿入ｴﾗｰ";

// Saving.
inline constexpr std::string_view CannotCreate = "ﾌｧｲﾙ %s を作成できません";  // name to be written
inline constexpr std::string_view StreamWriteError = "ｽﾄﾘｰﾑへの書き込みに失敗しました";

// The addend field.
inline constexpr std::string_view NotAnInteger = "'%s' は整数ではありません";  // the text as typed

// Message boxes of the programs' own checks: text and caption.
struct BoxText {
    std::string_view text;
    std::string_view caption;
};
inline constexpr BoxText SizeFailure{"スプライトデータは幅が８の倍数でなければなりません",
                                     "サイズエラー"};
inline constexpr BoxText AddendFailure{"色番号が２５６を超えてしまいます", "加数のエラー"};
inline constexpr BoxText NotInFixedTableFailure{"固定したパレットに無い色を使用しています",
                                                "固定パレットエラー"};
inline constexpr BoxText CensusOverflow{"256色以上使用しています。コンバートできません",
                                        "使用色数のオーバー"};

// Replaces the one "%s" of a template.
std::string format(std::string_view templ, std::string_view argument);

// Memory ran out ("not enough memory").
inline constexpr std::string_view OutOfMemory = "メモリが足りません";

}  // namespace quintarel::messages
