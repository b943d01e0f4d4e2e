#pragma once
// The messages and message boxes the programs show, exactly as users see
// them, shared by the windows and the command line. Captions and dialog
// filters live with the windows, the command line's help in cli/help_text.h.
// Each message has its Japanese text, which the windows always show, and an
// English text of the same meaning, which the command line shows outside a
// Japanese locale. Japanese texts are kept as UTF-8; the half-width katakana
// are intentional.

#include <string>
#include <string_view>

namespace quintarel::messages {

enum class Language { Japanese, English };

struct Text {
    std::string_view ja;
    std::string_view en;

    // The windows' text: a Text is used where a Japanese string is wanted.
    constexpr operator std::string_view() const { return ja; }
    constexpr std::string_view in(Language language) const {
        return language == Language::Japanese ? ja : en;
    }
    friend constexpr bool operator==(const Text& text, std::string_view japanese) {
        return text.ja == japanese;
    }
};

// Loading a picture. "%s" is replaced as noted.
inline constexpr Text UnknownExtension{"拡張子 .%s の画像形式は処理できません",
                                       "cannot process pictures of extension .%s"};  // no dot
inline constexpr Text CannotOpen{"ﾌｧｲﾙ %s は開けません", "cannot open file %s"};     // full name
inline constexpr Text StreamReadError{"ｽﾄﾘｰﾑからの読み込みｴﾗｰ", "error reading from the stream"};
inline constexpr Text InvalidBitmap{"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", "the bitmap image is invalid"};
inline constexpr Text InvalidIcon{"ｱｲｺﾝｲﾒｰｼﾞが不正です", "the icon image is invalid"};
inline constexpr Text InvalidMetafile{"ﾒﾀﾌｧｲﾙが不正です", "the metafile is invalid"};
inline constexpr Text NotABitmap{"ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です",
                                 "the image can be changed only while it holds a bitmap"};

// PNG pictures, which only quintarel reads and writes. "%s" as noted.
inline constexpr Text PngSignatureError{"PNG の署名がありません",
                                        "not a PNG file: the signature is wrong"};
inline constexpr Text PngHeaderError{"PNG のヘッダーが不正です (%s)",
                                     "the PNG header is invalid (%s)"};  // what is wrong
inline constexpr Text PngCrcError{"PNG の %s チャンクの CRC が一致しません",
                                  "CRC error in the PNG's %s chunk"};  // chunk name
inline constexpr Text PngTruncated{"PNG ファイルが途中で終わっています",
                                   "the PNG file is cut short"};
inline constexpr Text PngTooLarge{"PNG イメージが大きすぎます (%s)",
                                  "the PNG picture is too large (%s)"};  // "WIDTH x HEIGHT"
inline constexpr Text InvalidPng{"PNG イメージが不正です (%s)",
                                 "the PNG image is invalid (%s)"};  // libpng's own words
inline constexpr Text UnknownPicture{"画像の種類がわかりません (BMP でも PNG でもありません)",
                                     "unknown kind of picture (neither BMP nor PNG)"};

// Palette files, which only quintarel reads and writes. "%s" is the line number.
inline constexpr Text PaletteHeadingError{"%s 行目: パレットファイルの見出しではありません",
                                          "line %s: not the palette file's heading"};
inline constexpr Text PaletteLineError{"%s 行目: 色として読めません", "line %s: not a colour"};
inline constexpr Text PaletteTooManyColours{"%s 行目: 256 色を超えています",
                                            "line %s: more than 256 colours"};
inline constexpr Text PaletteCountError{"%s 行目: 色数が見出しと合いません",
                                        "line %s: the number of colours differs from the heading"};
inline constexpr Text PaletteNoColours{"パレットファイルに色がありません",
                                       "the palette file holds no colours"};
inline constexpr Text UnknownPaletteExtension{
    "拡張子 .%s のパレット形式は処理できません (.gpl、.pal、.hex のみ)",
    "cannot write palettes of extension .%s (only .gpl, .pal, .hex)"};  // no dot

// The text box.
inline constexpr Text LineInsertError{"RichEdit での行の挿入ｴﾗｰ",
                                      "error inserting a line into the text box"};

// Saving.
inline constexpr Text CannotCreate{"ﾌｧｲﾙ %s を作成できません",
                                   "cannot create file %s"};  // name to be written
inline constexpr Text StreamWriteError{"ｽﾄﾘｰﾑへの書き込みに失敗しました",
                                       "writing to the stream failed"};

// The addend field.
inline constexpr Text NotAnInteger{"'%s' は整数ではありません",
                                   "'%s' is not an integer"};  // the text as typed

// Message boxes of the programs' own checks: text and caption.
struct BoxText {
    Text text;
    Text caption;
};
inline constexpr BoxText SizeFailure{{"スプライトデータは幅が８の倍数でなければなりません",
                                      "sprite data must be a multiple of 8 pixels wide"},
                                     {"サイズエラー", "Size error"}};
inline constexpr BoxText AddendFailure{
    {"色番号が２５６を超えてしまいます", "colour numbers would go past 256"},
    {"加数のエラー", "Addend error"}};
inline constexpr BoxText NotInFixedTableFailure{
    {"固定したパレットに無い色を使用しています", "a colour is used that the fixed palette lacks"},
    {"固定パレットエラー", "Fixed palette error"}};
inline constexpr BoxText CensusOverflow{{"256色以上使用しています。コンバートできません",
                                         "more than 256 colours are used; cannot convert"},
                                        {"使用色数のオーバー", "Too many colours"}};

// The command line's own texts. "%s" is replaced as noted.
inline constexpr Text UsageError{"quintarel: %s (quintarel --help を参照)\n",
                                 "quintarel: %s (see quintarel --help)\n"};  // what is wrong
inline constexpr Text NoCommand{"コマンドがありません", "no command given"};
inline constexpr Text UnknownCommand{"'%s' というコマンドはありません", "unknown command '%s'"};
inline constexpr Text UnknownOption{"'%s' というオプションはありません", "unknown option '%s'"};
inline constexpr Text NeedsValue{"%s には値が必要です", "%s needs a value"};  // the option
inline constexpr Text TransparentNeedsSprite{
    "--white-transparent と --black-transparent はスプライトデータでのみ使えます",
    "--white-transparent and --black-transparent need sprite data"};
inline constexpr Text BadReduce{
    "--reduce には 32768, 4096, 512, 64, none のどれかを指定します ('%s' は不可)",
    "--reduce takes 32768, 4096, 512, 64 or none, not '%s'"};  // the value given
inline constexpr Text OnePicture{"%s は画像を1つとります", "%s takes one picture"};  // command
inline constexpr Text SomePictures{"%s は画像を1つ以上とります",
                                   "%s takes one or more pictures"};  // the command
inline constexpr Text OutputWithOutDir{"-o と --out-dir は同時に使えません",
                                       "-o and --out-dir do not go together"};
inline constexpr Text OutputTakesOne{
    "-o は画像1つのときだけ使えます。複数なら --out-dir を使います",
    "-o takes one picture; use --out-dir for several"};
inline constexpr Text StandardInputWithOutDir{
    "--out-dir では標準入力 (-) は使えません: 出力ファイルの名前がありません",
    "standard input (-) does not go with --out-dir: it has no name to write under"};
inline constexpr Text RtfNeedsOutDir{"--rtf は --out-dir と共に使います",
                                     "--rtf goes with --out-dir"};
inline constexpr Text BadTransparentAs{
    "--transparent-as には white か black を指定します ('%s' は不可)",
    "--transparent-as takes white or black, not '%s'"};
inline constexpr Text ExportNeedsOutput{"export には -o OUT.bmp か -o OUT.png が必要です",
                                        "export needs -o OUT.bmp or -o OUT.png"};
inline constexpr Text WouldOverwrite{"%s を上書きしてしまいます", "would overwrite %s"};  // file
inline constexpr Text WrittenFor{"(%s のために書き出し済み)",
                                 "(written for %s)"};  // the picture it came from
inline constexpr Text OverflowPlace{"(257色目: %s)", "(257th colour at %s)"};  // "x 3, y 0"
inline constexpr Text CannotWriteOutput{"quintarel: 標準出力に書き込めません\n",
                                        "quintarel: cannot write to standard output\n"};
// The refusal to write over a file being read: the output (%s) is one of the inputs.
inline constexpr Text OutputIsAnInput{"出力先 %s は読み込むファイルと同じです",
                                      "the output %s is the same file as an input"};

// A window program started with more than one argument; "%s" is its name.
inline constexpr Text WindowUsage{"使い方: %s [画像ファイル]", "usage: %s [PICTURE-FILE]"};

// Replaces the one "%s" of a template.
std::string format(std::string_view templ, std::string_view argument);

// Memory ran out.
inline constexpr Text OutOfMemory{"メモリが足りません", "out of memory"};

}  // namespace quintarel::messages
