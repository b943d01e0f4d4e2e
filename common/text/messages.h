#pragma once
// The messages and message boxes the programs show, exactly as users see
// them, shared by the windows and the command line: pictures, palettes,
// listings, files and the windows' own texts. Captions live in the windows'
// control tables (common/controls/, each program's controls/), dialog
// filters with the windows; the command line's usage texts, reports and help
// in cli/ (cli_messages.h, help_text.h).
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
// Why quintarel cannot read a named file; the file's name comes before the message.
inline constexpr Text CannotOpenMissing{"ﾌｧｲﾙ %s は開けません (見つかりません)",
                                        "cannot open file %s: not found"};  // full name
inline constexpr Text CannotOpenDenied{"ﾌｧｲﾙ %s は開けません (読み取りの権限がありません)",
                                       "cannot open file %s: permission denied"};  // full name
inline constexpr Text IsAFolder{"フォルダーです", "is a folder"};
inline constexpr Text NoExtension{"拡張子がありません", "has no extension"};
// A picture whose first bytes show another format: the format, the extension (no dot).
inline constexpr Text SignatureNamedOther{"%s 画像に .%s の名前が付いています",
                                          "is a %s picture named .%s"};
inline constexpr Text SignatureUnread{"%s 画像です。quintarel はこの形式を読みません",
                                      "is a %s picture, which quintarel does not read"};
inline constexpr Text StreamReadError{"ｽﾄﾘｰﾑからの読み込みｴﾗｰ", "error reading from the stream"};
inline constexpr Text InvalidBitmap{"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", "the bitmap image is invalid"};
// How a bitmap file is broken, as quintarel says it; the windows show
// StreamReadError (a file cut short) or InvalidBitmap instead.
inline constexpr Text BmpEmpty{"ビットマップファイルが空です", "the bitmap file is empty"};
inline constexpr Text BmpNoSignature{"BMP の署名 (BM) がありません。ビットマップではありません",
                                     "not a bitmap: the signature is wrong"};
inline constexpr Text BmpHeaderCut{"ビットマップファイルがヘッダーの途中で終わっています",
                                   "the bitmap file is cut short in its header"};
inline constexpr Text BmpPixelsCut{"ビットマップファイルがピクセルデータの途中で終わっています",
                                   "the bitmap file is cut short in its pixels"};
inline constexpr Text BmpPixelsCutInRow{
    "ビットマップファイルがピクセルデータの途中 (y %s の行) で終わっています",
    "the bitmap file is cut short in its pixels, in the row at y %s"};  // from the top, from 0
// What is wrong with a bitmap the windows call InvalidBitmap: quintarel gives
// it after that message, as "MESSAGE (REASON)" and "MESSAGE: REASON".
inline constexpr Text BmpUnknownHeader{"ヘッダーの大きさ %s バイトは BMP にありません",
                                       "no BMP header is %s bytes long"};
inline constexpr Text BmpPlanes{"プレーン数が 1 ではなく %s です", "%s planes instead of 1"};
inline constexpr Text BmpSides{"大きさ %s の幅か高さが正の数ではありません",
                               "the size %s is not above 0 each way"};  // "WIDTH x HEIGHT"
inline constexpr Text BmpTooLarge{"大きさ %s はビットマップの限度を超えています",
                                  "the size %s is beyond the bitmap limits"};  // "WIDTH x HEIGHT"
inline constexpr Text BmpBitCount{"1 ピクセル %s ビットはこの圧縮方式では読めません",
                                  "%s bits a pixel cannot be read with this compression"};
inline constexpr Text BmpCompression{"圧縮方式 %s には対応していません",
                                     "compression %s is not supported"};  // its number
inline constexpr Text BmpRecording{"OS/2 の記録方式か色の符号化方式に対応していません",
                                   "the OS/2 recording or colour encoding is not supported"};
inline constexpr Text BmpMasks{"色のマスクが使えません (0 か、とぎれているか、重なっています)",
                               "the colour masks are unusable (zero, broken or overlapping)"};
inline constexpr Text BmpRleTopDown{"ランレングスのデータが上から格納されています",
                                    "run-length data stored top-down"};
inline constexpr Text BmpRunOutside{"ランレングスのデータが画像の外に出ています",
                                    "the run-length data goes outside the picture"};
inline constexpr Text BmpPixelOffset{"ピクセルデータの位置 %s がヘッダーの中です",
                                     "the pixel data's place %s lies inside the headers"};
inline constexpr Text InvalidIcon{"ｱｲｺﾝｲﾒｰｼﾞが不正です", "the icon image is invalid"};
inline constexpr Text InvalidMetafile{"ﾒﾀﾌｧｲﾙが不正です", "the metafile is invalid"};
inline constexpr Text NotABitmap{"ﾋﾞｯﾄﾏｯﾌﾟを持っている時のみｲﾒｰｼﾞの変更が可能です",
                                 "the image can be changed only while it holds a bitmap"};

// PNG pictures, which only quintarel reads and writes. "%s" as noted.
inline constexpr Text PngSignatureError{"PNG の署名がありません",
                                        "not a PNG file: the signature is wrong"};
inline constexpr Text PngHeaderError{"PNG のヘッダーが不正です", "the PNG header is invalid"};
inline constexpr Text PngCrcError{"PNG の %s チャンクの CRC が一致しません",
                                  "CRC error in the PNG's %s chunk"};  // chunk name
inline constexpr Text PngTruncated{"PNG ファイルが途中で終わっています",
                                   "the PNG file is cut short"};
inline constexpr Text PngTooLarge{"PNG イメージが大きすぎます (%s)",
                                  "the PNG picture is too large (%s)"};  // "WIDTH x HEIGHT"
inline constexpr Text InvalidPng{"PNG イメージが不正です", "the PNG image is invalid"};
inline constexpr Text PngImageDataShort{"PNG の画像データが足りません",
                                        "the PNG image data ends before the last row"};
inline constexpr Text PngUnsupported{"PNG が使っている方式には対応していません",
                                     "the PNG uses a method that is not supported"};
// GIF pictures and the frames of animations, which only quintarel reads. "%s" as noted.
inline constexpr Text GifHeaderError{"GIF のヘッダーが不正です", "the GIF header is invalid"};
inline constexpr Text GifTooLarge{"GIF の画面が大きすぎます (%s)",
                                  "the GIF's screen is too large (%s)"};  // "WIDTH x HEIGHT"
inline constexpr Text GifTruncated{"GIF ファイルが途中で終わっています",
                                   "the GIF file is cut short"};
inline constexpr Text GifDataError{"GIF の画像データが不正です", "the GIF image data is invalid"};
inline constexpr Text GifNoColourTable{"GIF のフレームに色表がありません",
                                       "a GIF frame has no colour table"};
inline constexpr Text GifNoFrames{"GIF に画像がありません", "the GIF holds no picture"};
inline constexpr Text GifFrameEmpty{"GIF のフレーム %s は幅か高さが 0 です",
                                    "GIF frame %s is 0 pixels wide or high"};  // frame number
inline constexpr Text GifFrameOutside{"GIF のフレーム %s が画面からはみ出しています",
                                      "GIF frame %s lies outside the screen"};  // frame number
// Animated PNG: the animation chunks read around the PNG reader. "%s" as noted.
inline constexpr Text ApngChunkError{"APNG の %s チャンクが不正です",
                                     "the APNG's %s chunk is invalid"};  // chunk name
inline constexpr Text ApngOutOfOrder{"APNG のチャンクの順番 (通し番号) が不正です",
                                     "the APNG's chunks are out of order (sequence number)"};
inline constexpr Text ApngFewerFrames{"APNG のフレームが acTL チャンクの数より少ないです (%s)",
                                      "the APNG holds fewer frames than its acTL chunk gives "
                                      "(%s)"};  // "FOUND of CLAIMED"
inline constexpr Text ApngMoreFrames{"APNG のフレームが acTL チャンクの数 (%s) より多いです",
                                     "the APNG holds more frames than its acTL chunk gives "
                                     "(%s)"};  // the count claimed
inline constexpr Text ApngFrameEmpty{"APNG のフレーム %s は幅か高さが 0 です",
                                     "APNG frame %s is 0 pixels wide or high"};  // frame number
inline constexpr Text ApngFrameOutside{"APNG のフレーム %s が画面からはみ出しています",
                                       "APNG frame %s lies outside the screen"};  // frame number
inline constexpr Text ApngFirstFrame{"APNG の最初のフレームが画面全体を覆っていません",
                                     "the APNG's first frame does not cover the screen"};
inline constexpr Text ApngFrameNoData{"APNG のフレーム %s に画像データがありません",
                                      "APNG frame %s has no image data"};  // frame number
inline constexpr Text TooManyFrames{"アニメーションのフレームが %s を超えています",
                                    "the animation has more than %s frames"};  // the most taken

// Netpbm pictures (PBM, PGM, PPM, PAM), which only quintarel reads.
inline constexpr Text NetpbmHeaderError{"Netpbm のヘッダーが不正です",
                                        "the Netpbm header is invalid"};
inline constexpr Text NetpbmTooLarge{"Netpbm イメージが大きすぎます (%s)",
                                     "the Netpbm picture is too large (%s)"};  // "WIDTH x HEIGHT"
inline constexpr Text NetpbmTruncated{"Netpbm ファイルが途中で終わっています",
                                      "the Netpbm file is cut short"};
inline constexpr Text NetpbmDataError{"Netpbm の画素データが不正です (最大値を超える値など)",
                                      "the Netpbm pixel data is invalid (a sample above maxval)"};
inline constexpr Text UnknownPicture{
    "画像の種類がわかりません (BMP、PNG、GIF、Netpbm のどれでもありません)",
    "unknown kind of picture (not BMP, PNG, GIF or Netpbm)"};

// Palette files, which only quintarel reads and writes. "%s" is the line number.
inline constexpr Text PaletteHeadingError{"%s 行目: パレットファイルの見出しではありません",
                                          "line %s: not the palette file's heading"};
inline constexpr Text PaletteLineError{"%s 行目: 色として読めません", "line %s: not a colour"};
inline constexpr Text PaletteTooManyColours{"%s 行目: 65536 色を超えています",
                                            "line %s: more than 65536 colours"};
// After the reductions, with repeats merged; "%s" is how many colours are left.
inline constexpr Text PaletteTooManyDistinct{
    "減色のあとのパレットは %s 色で、256 色を超えています",
    "the palette holds %s distinct colours after reduction, more than 256"};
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
// Why a file could not be made or written, from the system's error number:
// quintarel adds it to the two messages above, as "MESSAGE (REASON)" in
// Japanese and "MESSAGE: REASON" in English; the windows do not.
inline constexpr Text ReasonNoSuchFolder{"フォルダーがありません", "no such folder"};
inline constexpr Text ReasonNotAFolder{"パスの途中にフォルダーでないものがあります",
                                       "a part of the path is not a folder"};
inline constexpr Text ReasonDenied{"権限がありません", "permission denied"};
inline constexpr Text ReasonNotPermitted{"許可されていない操作です", "operation not permitted"};
inline constexpr Text ReasonReadOnly{"読み取り専用のファイルシステムです", "read-only file system"};
inline constexpr Text ReasonDiskFull{"ディスクに空きがありません", "no space left on the device"};
inline constexpr Text ReasonQuota{"ディスクの割り当て量を超えています", "disk quota exceeded"};
inline constexpr Text ReasonLinkLoop{"シンボリックリンクが多すぎます (リンクの循環)",
                                     "too many symbolic links (a loop of links)"};
inline constexpr Text ReasonNameTooLong{"名前が長すぎます", "the name is too long"};
inline constexpr Text ReasonExists{"同じ名前のものがすでにあります", "the name is already taken"};
inline constexpr Text ReasonOtherFileSystem{"別のファイルシステムをまたいでいます",
                                            "across file systems"};
inline constexpr Text ReasonIoError{"入出力エラーです", "input/output error"};
inline constexpr Text ReasonFileTooLarge{"ファイルが大きすぎます", "the file is too large"};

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

// A window program started with more than one argument; "%s" is its name.
inline constexpr Text WindowUsage{"使い方: %s [画像ファイル]", "usage: %s [PICTURE-FILE]"};
// What follows WindowUsage in a window program's --help.
inline constexpr Text WindowHelp{
    "画像ファイルを指定すると、「画像読込」で選んだように読み込みます。\n"
    "  --help      この説明を表示して終了します\n"
    "  --version   版を表示して終了します\n",
    "A picture file given is loaded as if chosen with the load button (画像読込).\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"};
// A window program that finds no display to open its window on; "%s" is its name.
inline constexpr Text WindowNoDisplay{
    "%s: ディスプレイを開けません (DISPLAY が設定されていないか、X サーバーが応答しません)",
    "%s: cannot open a display (DISPLAY is not set, or no X server answers)"};
// Closing a window whose text box holds text made or edited since it was last
// saved: the question and its three buttons (the windows show only Japanese).
inline constexpr Text UnsavedTextQuestion{"テキストは保存されていません。保存しますか？",
                                          "The text has not been saved. Save it?"};
inline constexpr Text SaveButton{"保存", "Save"};
inline constexpr Text DiscardButton{"保存しない", "Don't Save"};
inline constexpr Text CancelButton{"キャンセル", "Cancel"};
// Reading a listing back into a picture. A place ("line 3", "line 3,
// column 7") comes before the message, as "PLACE: MESSAGE"; each "%s" is
// filled in the order written.
inline constexpr Text ListingLinePlace{"%s 行目", "line %s"};
inline constexpr Text ListingColumnPlace{"%s 行目 %s 桁目", "line %s, column %s"};
inline constexpr Text ListingLineTooLong{"行が長すぎます (%s バイトを超えています)",
                                         "the line is too long (over %s bytes)"};
inline constexpr Text ListingStreamTooLong{"リストとしては長すぎます (%s バイトを超えています)",
                                           "longer than any listing can be (over %s bytes)"};
inline constexpr Text ListingEmpty{"リストに行がありません", "the listing holds no line"};
inline constexpr Text ListingNotAListing{
    "\"Data \" の行でも \"Rem \" の行でもありません。リストではありません",
    "neither a \"Data \" nor a \"Rem \" line: not a listing"};
inline constexpr Text ListingDirectSizeLine{"大きさの行 \"Data 幅,高さ\" ではありません",
                                            "not a size line \"Data WIDTH,HEIGHT\""};
inline constexpr Text ListingIndexedSizeLine{"大きさの行 \"Data 幅,高さ,色数,加数\" ではありません",
                                             "not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\""};
inline constexpr Text ListingSizeBeyondLimits{
    "大きさ %s × %s はビットマップの限度を超えています",
    "the size %s x %s is beyond the bitmap limits"};  // width, height as listed
inline constexpr Text ListingCountOutOfRange{"色数が 1 から 256 の間にありません",
                                             "the colour count is not 1 to 256"};
inline constexpr Text ListingAddendNotInteger{"加数 '%s' は整数ではありません",
                                              "the addend '%s' is not an integer"};
inline constexpr Text ListingAddendTooLarge{
    "加数と色数から 255 を超える色番号になります",
    "the addend and the colour count give colour numbers above 255"};
inline constexpr Text ListingRemExpected{"\"Rem \" の行があるはずです",
                                         "a \"Rem \" line was expected"};
inline constexpr Text ListingDataExpected{"\"Data \" の行があるはずです",
                                          "a \"Data \" line was expected"};
inline constexpr Text ListingEndsEarly{
    "リストが %s 行目で終わり、ピクセルデータがありません",
    "the listing ends after line %s, before its pixel data"};  // the last line
inline constexpr Text ListingNotHexWord{"4 桁の 16 進数の色ワードではありません",
                                        "not a colour word of 4 hexadecimal digits"};
inline constexpr Text ListingNotHexPixel{"%s 桁の 16 進数のピクセル番号ではありません",
                                         "not a pixel number of %s hexadecimal digits"};  // 2 or 8
inline constexpr Text ListingNotHexPixelEither{"2 桁か 8 桁の 16 進数のピクセル番号ではありません",
                                               "not a pixel number of 2 or 8 hexadecimal digits"};
inline constexpr Text ListingNotDecimal{"10 進数ではありません", "not a decimal number"};
inline constexpr Text ListingNotColourWord{"色ワード (0 から 65535) ではありません",
                                           "not a colour word (0 to 65535)"};
inline constexpr Text ListingCountMismatch{
    "色数 %s がカラーテーブルの色ワード %s 個と合いません",
    "the colour count %s does not match the %s colour words of the table"};
inline constexpr Text ListingOutsideTable{
    "ピクセル番号 %s がカラーテーブル (%s から %s) の外にあります",
    "the pixel number %s is outside the colour table (%s to %s)"};
inline constexpr Text ListingTooFewPixels{"リストのピクセルは %s 個で、大きさには %s 個必要です",
                                          "the listing holds %s of the %s pixels its size needs"};
inline constexpr Text ListingTooManyPixels{"ピクセルが大きさの必要とする数 (%s) より多くあります",
                                           "more pixels than its size needs (%s)"};
// A tile map that cannot be read back (decode --map), after the place as above.
inline constexpr Text TileMapHeadingExpected{"タイルマップの行 \"%s\" があるはずです",
                                             "the tile map's line \"%s\" was expected"};
inline constexpr Text TileMapSizeLine{
    "大きさの行 \"Data 列,行,セル幅,セル高さ,タイル数\" ではありません",
    "not a size line \"Data COLUMNS,ROWS,CELL WIDTH,CELL HEIGHT,TILES\""};
inline constexpr Text TileMapNotEntry{
    "%s 桁の 16 進数のタイル番号と 1 桁の反転ではありません",
    "not a tile number of %s hexadecimal digits and a flip digit"};
inline constexpr Text TileMapBadEntry{
    "タイル %s 反転 %s はタイル番号 0 から %s と反転 0 から 3 の外です",
    "tile %s flip %s is outside tiles 0 to %s and flips 0 to 3"};
inline constexpr Text TileMapTooFewCells{"マップのセルは %s 個で、大きさには %s 個必要です",
                                         "the map holds %s of the %s cells its size needs"};
inline constexpr Text TileMapBadBank{"バンク %s はバンク 0 から %s の外です",
                                     "bank %s is outside banks 0 to %s"};
inline constexpr Text TileMapBankWords{"バンク表には色の語が %s 個必要です",
                                       "the bank table needs %s colour words"};
inline constexpr Text TileMapTooManyCells{"セルが大きさの必要とする数 (%s) より多くあります",
                                          "more cells than its size needs (%s)"};
inline constexpr Text RtfUnbalanced{
    "プログラムが保存した形の RTF 文書ではありません。グループの対応が取れていません",
    "not an RTF document as the programs save it: its groups do not balance"};

// Replaces the one "%s" of a template.
std::string format(std::string_view templ, std::string_view argument);

// Memory ran out.
inline constexpr Text OutOfMemory{"メモリが足りません", "out of memory"};
// An error the program did not foresee, with its own (English) description.
inline constexpr Text UnexpectedError{"予期しないエラーです (%s)", "unexpected error (%s)"};

}  // namespace quintarel::messages
