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

// Reading a listing back into a picture. A place is "line 3" or "line 3,
// column 7"; each "%s" is filled in the order written.
inline constexpr std::string_view ListingLinePlace = "line %s";
inline constexpr std::string_view ListingColumnPlace = "line %s, column %s";
inline constexpr std::string_view ListingEmpty = "the listing holds no line";
inline constexpr std::string_view ListingNotAListing =
    "%s: neither a \"Data \" nor a \"Rem \" line: not a listing";
inline constexpr std::string_view ListingDirectSizeLine =
    "%s: not a size line \"Data WIDTH,HEIGHT\"";
inline constexpr std::string_view ListingIndexedSizeLine =
    "%s: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\"";
inline constexpr std::string_view ListingSizeBeyondLimits =
    "%s: the size %s x %s is beyond the bitmap limits";
inline constexpr std::string_view ListingCountOutOfRange = "%s: the colour count is not 1 to 256";
inline constexpr std::string_view ListingAddendNotInteger = "%s: the addend '%s' is not an integer";
inline constexpr std::string_view ListingAddendTooLarge =
    "%s: the addend and the colour count give colour numbers above 255";
inline constexpr std::string_view ListingRemExpected = "%s: a \"Rem \" line was expected";
inline constexpr std::string_view ListingDataExpected = "%s: a \"Data \" line was expected";
inline constexpr std::string_view ListingEndsEarly =
    "the listing ends after line %s, before its pixel data";
inline constexpr std::string_view ListingNotHexWord =
    "%s: not a colour word of 4 hexadecimal digits";
inline constexpr std::string_view ListingNotHexPixel =
    "%s: not a pixel number of %s hexadecimal digits";
inline constexpr std::string_view ListingNotDecimal = "%s: not a decimal number";
inline constexpr std::string_view ListingNotColourWord = "%s: not a colour word (0 to 65535)";
inline constexpr std::string_view ListingCountMismatch =
    "%s: the colour count %s does not match the %s colour words of the table";
inline constexpr std::string_view ListingOutsideTable =
    "%s: the pixel number %s is outside the colour table (%s to %s)";
inline constexpr std::string_view ListingTooFewPixels =
    "%s: the listing holds %s of the %s pixels its size needs";
inline constexpr std::string_view ListingTooManyPixels = "%s: more pixels than its size needs (%s)";
inline constexpr std::string_view RtfUnbalanced =
    "not an RTF document as the programs save it: its groups do not balance";
inline constexpr std::string_view PngNotAvailable =
    "PNG pictures cannot be written yet; name a .bmp picture";

// Replaces the one "%s" of a template.
std::string format(std::string_view templ, std::string_view argument);

}  // namespace quintarel::messages
