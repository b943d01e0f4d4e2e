#pragma once
// The command line's own texts, in the form of the core's message table
// (messages.h): usage errors with their option names, the notes and reports
// quintarel writes beside its listings. "%s" is replaced as noted.

#include "messages.h"

namespace quintarel::messages {

// Usage errors and what quintarel says about its outputs.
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
    "--reduce には 32768, 4096, 512, 64, auto, none のどれかを指定します ('%s' は不可)",
    "--reduce takes 32768, 4096, 512, 64, auto or none, not '%s'"};  // the value given
// Colours to a budget: --colours, --dither, --reduce auto and its note.
inline constexpr Text BadColours{"--colours には 1 から 256 の数を指定します ('%s' は不可)",
                                 "--colours takes a number from 1 to 256, not '%s'"};
inline constexpr Text BadDither{
    "--dither には none、ordered、diffusion のどれかを指定します ('%s' は不可)",
    "--dither takes none, ordered or diffusion, not '%s'"};
inline constexpr Text DitherNeedsColours{"--dither は --colours と共に使います",
                                         "--dither goes with --colours"};
inline constexpr Text ReduceAutoAlone{"--reduce auto はほかの --reduce と共には使えません",
                                      "--reduce auto does not go with other --reduce steps"};
inline constexpr Text ReducedAuto{"注: --reduce auto で %s を選びました",
                                  "note: --reduce auto took %s"};  // the step: 32768 ... 64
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
inline constexpr Text NearestNeedsPalette{"--nearest は --palette と共に使います",
                                          "--nearest goes with --palette"};
inline constexpr Text RtfNeedsOutDir{"--rtf は --out-dir と共に使います",
                                     "--rtf goes with --out-dir"};
inline constexpr Text BadTransparentAs{
    "--transparent-as には white、black、clear のどれかを指定します ('%s' は不可)",
    "--transparent-as takes white, black or clear, not '%s'"};
// A colour given as RRGGBB (%s: the option), and how many keys may be given.
inline constexpr Text BadColourValue{"%s には色を RRGGBB (16 進数 6 桁) で指定します",
                                     "%s takes a colour as RRGGBB, six hexadecimal digits"};
inline constexpr Text TooManyKeys{"--transparent-colour は 16 回までです",
                                  "--transparent-colour may be given at most 16 times"};
// Sprites as drawn: alpha cut, padding, sheets, folders.
inline constexpr Text NeedsSpriteData{"%s はスプライトデータでのみ使えます (--no-sprite とは不可)",
                                      "%s needs sprite data (not --no-sprite)"};  // the option
inline constexpr Text BadAlphaCut{"--alpha-cut には 1 から 255 の数を指定します ('%s' は不可)",
                                  "--alpha-cut takes a number from 1 to 255, not '%s'"};
inline constexpr Text BadTile{"--tile には 幅x高さ (どちらも 1 以上) を指定します ('%s' は不可)",
                              "--tile takes WIDTHxHEIGHT, each 1 or more, not '%s'"};
inline constexpr Text BadPixelCount{"%s にはピクセル数 (0 以上) を指定します",
                                    "%s takes a number of pixels, 0 or more"};  // the option
inline constexpr Text NeedsTile{"%s は --tile と共に使います", "%s goes with --tile"};
inline constexpr Text FlipsNeedUnique{"--flips は --unique と共に使います",
                                      "--flips goes with --unique"};
inline constexpr Text BadFlips{"--flips には h か v か h,v を指定します ('%s' は不可)",
                               "--flips takes h, v or h,v, not '%s'"};
inline constexpr Text BadBanks{
    "--banks には NxC (バンク 1 から 256 個、各 1 から 256 色) を指定します ('%s' は不可)",
    "--banks takes NxC (1 to 256 banks of 1 to 256 colours), not '%s'"};
// A sheet's tiles that do not fit --banks: the cell, then what does not fit.
inline constexpr Text BankCellAt{"列 %s 行 %s (x %s, y %s) のセルの",
                                 "the cell at column %s, row %s (x %s, y %s) has "};
inline constexpr Text BankTooColourful{"%s 色は %s 色のバンクに入りません",
                                       "%s colours, more than a bank of %s holds"};
inline constexpr Text BankNoRoom{"%s 色は %s 個の %s 色のバンクのどれにも入りません",
                                 "%s colours, which fit in none of %s banks of %s colours"};
inline constexpr Text BankClearSlot{" (各バンクのスロット 0 は透明)",
                                    " (slot 0 of each is the transparent one)"};
inline constexpr Text BankColours{"色: ", "colours: "};
inline constexpr Text MoreBankColours{" ほか %s 色", " and %s more"};
inline constexpr Text BankClearColour{"透明", "transparent"};
inline constexpr Text FrameSizeDiffers{"%s の画像は最初の画像 (%s) と大きさが違います",
                                       "a picture of %s, not the first picture's %s"};
inline constexpr Text BanksWith{"--banks は %s と共には使えません", "--banks does not go with %s"};
inline constexpr Text MapNeedsTileOrUnique{"--map は --tile か --unique と共に使います",
                                           "--map goes with --tile or --unique"};
inline constexpr Text MapDashNeedsOutDir{"--map - は --out-dir と共に使います",
                                         "--map - goes with --out-dir"};
inline constexpr Text MapIsOutput{"--map と -o に同じファイルは指定できません",
                                  "--map and -o cannot name one file"};
inline constexpr Text SkipEmptyNeedsClear{"--skip-empty は --transparent-as clear と共に使います",
                                          "--skip-empty goes with --transparent-as clear"};
inline constexpr Text KeepFoldersNeedsOutDir{"--keep-folders は --out-dir と共に使います",
                                             "--keep-folders goes with --out-dir"};
inline constexpr Text KeepFoldersRefused{
    "--keep-folders: %s のフォルダーは保てません (絶対パスか .. で上に出ています)",
    "--keep-folders cannot keep the folder of %s: it is absolute or climbs with .."};
// A sheet with no whole cell: the cell size ("8 x 8"), and the margin.
inline constexpr Text NoCellInsideMargin{
    "セルが1つもありません: %s のセルは --margin %s の内側に収まりません",
    "no cell: not one cell of %s fits inside --margin %s"};
inline constexpr Text NoCellInPicture{"セルが1つもありません: 画像が %s のセル1つより小さいです",
                                      "no cell: the picture is smaller than one cell of %s"};
// palette when the pictures give no colour (every cell left out): no file is written.
inline constexpr Text EmptyPalette{"パレットに書く色がありません: ファイルは書き出しません",
                                   "no colour to write: no palette file is written"};
// --tile whose cells sprite data cannot take, before any picture is read.
inline constexpr Text TileNotSpriteWidth{
    "--tile %s: スプライトデータの幅は 8 の倍数です (--pad で広げるか --no-sprite を使います)",
    "--tile %s: sprite data must be a multiple of 8 pixels wide (widen with --pad, or use "
    "--no-sprite)"};
inline constexpr Text CellOfSheet{"%s のセル ", "%s, cell "};  // the sheet; the index follows
// An animation's frames (GIF), each listed as a picture of its own.
inline constexpr Text FrameOfAnimation{"%s のフレーム ", "%s, frame "};  // the index follows
inline constexpr Text BadFrame{"--frame には N か N-M (0 以上) を指定します ('%s' は不可)",
                               "--frame takes N or N-M, each 0 or more, not '%s'"};
inline constexpr Text NoFrameInRange{"--frame の範囲にフレームがありません (フレームは %s 枚)",
                                     "no frame in the --frame range (the picture has %s)"};
// Pixels of a sheet that make no whole cell: "2 at the right, 1 at the bottom".
inline constexpr Text LeftOver{"注: セルに足りず使われないピクセル: %s",
                               "note: left over, too few for a whole cell: %s"};
inline constexpr Text LeftOverColumns{"右端 %s 列", "%s at the right"};
inline constexpr Text LeftOverRows{"下端 %s 行", "%s at the bottom"};
inline constexpr Text LeftOverBoth{"%s、", "%s, "};  // the columns; the rows follow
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

inline constexpr Text ShownNotListed{"ｱｲｺﾝとﾒﾀﾌｧｲﾙは表示できますが、リストにはできません",
                                     "icons and metafiles are shown but not listed"};
inline constexpr Text BadAddend{"--addend には整数を指定します ('%s' は不可)",
                                "--addend takes an integer, not '%s'"};
// An output name a command cannot write: the name, the command, the extensions it writes.
inline constexpr Text OutputExtensionUnwritable{"%s は書き出せません (%s が書くのは %s のみ)",
                                                "cannot write %s: %s writes only %s"};
// An output that is a symbolic link to nothing: it is left as it is.
inline constexpr Text OutputDanglingLink{
    "出力先 %s は存在しないファイルへのシンボリックリンクです",
    "the output %s is a symbolic link to a file that does not exist"};
// quintarel info's report: the kind of picture before its size, the heading
// of the census lines, what a picture that is only shown gets instead, and a
// census over 256 colours (before the place of the 257th).
inline constexpr Text InfoBitmap{"ビットマップ", "bitmap"};
inline constexpr Text InfoIcon{"アイコン", "icon"};
inline constexpr Text InfoMetafile{"メタファイル", "metafile"};
inline constexpr Text InfoNothing{"画像なし", "nothing"};
inline constexpr Text InfoCensusHeading{"--reduce のあとの色数:", "colours after --reduce:"};
inline constexpr Text InfoShownOnly{"表示のみ: 減色もリストもできません",
                                    "shown only: cannot be reduced or listed"};
inline constexpr Text InfoOverflow{"256 色を超えます", "over 256"};
// The kind of a bitmap read from a file that is no BMP: its format's name.
inline constexpr Text InfoPictureOf{"%s 画像", "%s picture"};
// Alpha: none below 255; else how many pixels are under the cut (the count,
// the cut) and how many are semi-transparent (the count, the cut again).
inline constexpr Text InfoOpaque{"アルファ: なし (すべてのピクセルが不透明)",
                                 "alpha: none (every pixel opaque)"};
inline constexpr Text InfoAlpha{
    "アルファ: カット未満 %s ピクセル (アルファ %s 未満)、半透明 %s ピクセル (%s から 254)",
    "alpha: %s pixels under the cut (alpha under %s), %s semi-transparent (%s to 254)"};
// Before the lines of what --colours 16, 64 and 256 would give.
inline constexpr Text InfoColoursError{
    "--colours の Oklab 誤差 (--reduce 32768 のあと。平均、95 パーセンタイル):",
    "Oklab error of --colours (after --reduce 32768; mean, 95th percentile):"};
// With --tile: the cell size before the grid, and how many cells are listed.
inline constexpr Text InfoCells{"%s のセル: ", "cells of %s: "};
inline constexpr Text InfoCellsListed{"%s 個をリストにします", "%s listed"};
inline constexpr Text InfoFrames{"フレーム %s 枚、表示時間 (ms): ", "frames: %s, shown for (ms): "};
// The distinct tiles among the cells listed: with --unique, then with each --flips.
inline constexpr Text InfoTiles{"異なるタイル: ", "distinct tiles: "};
inline constexpr Text InfoTilesUnique{"--unique で %s", "%s with --unique"};
inline constexpr Text InfoTilesFlips{"--flips %s で ", "with --flips %s "};  // the count follows
inline constexpr Text InfoBanks{"%s 色のバンク (--reduce 32768 の後): ",
                                "banks of %s colours (after --reduce 32768): "};
inline constexpr Text InfoBanksNeeded{"%s 個必要", "%s needed"};
inline constexpr Text InfoBanksMore{"%s 個より多く必要", "more than %s needed"};
inline constexpr Text InfoBanksNone{"入らないセルがあります (%s 色)",
                                    "none holds a cell of %s colours"};
// decode's usage.
inline constexpr Text DecodeOneListing{"decode はリストを1つとります", "decode takes one listing"};
inline constexpr Text DecodeStdinNeedsOutput{"標準入力を読むには decode に -o PICTURE が必要です",
                                             "decode needs -o PICTURE to read standard input"};
inline constexpr Text DecodeListingIsPicture{
    "decode には -o PICTURE が必要です (リストの名前が .bmp で終わっています)",
    "decode needs -o PICTURE: the listing's own name ends .bmp"};
// decode --map MAP TILES...: the tiles' listings against the map.
inline constexpr Text DecodeMapNeedsTiles{"decode --map にはタイルのリストが必要です",
                                          "decode --map needs the tiles' listings"};
inline constexpr Text DecodeMapTileCount{"マップのタイルは %s 個で、リストは %s 個です",
                                         "the map has %s tiles, the listings %s"};
inline constexpr Text DecodeMapTileSize{"タイル %s の大きさ %s がマップのセル %s と違います",
                                        "tile %s is %s, the map's cells %s"};
inline constexpr Text TransparentNeedsPng{"--transparent は .png の画像でのみ使えます",
                                          "--transparent needs a .png picture"};
// The command line's list of the colours a shared palette lacks, after the
// fixed-palette text: how many, then one line for each of the first 8
// (pixel count, first place "x 3, y 0", colour as stored, reduced colour,
// filled in that order), then how many more.
inline constexpr Text MissingColourCount{"(%s 色)", "(%s missing)"};
inline constexpr Text MissingColour{"%s ピクセル、最初は %s: %s (減色後 %s)",
                                    "pixels: %s, first at %s: %s (reduced %s)"};
inline constexpr Text MoreMissingColours{"ほか %s 色", "and %s more"};
// A picture with transparent pixels (the first at %s, "x 3, y 0") against a
// palette that has no transparent slot, and how to give it one.
inline constexpr Text NoClearSlot{
    "パレットに透明のスロットがありません (透明なピクセルの最初: %s)。.gpl "
    "では色に clear と名付けるか、--clear-slot N で透明のスロットを指定します",
    "the palette has no transparent slot for the transparent pixels (the first at %s): name a "
    "slot clear in a .gpl, or say which slot it is with --clear-slot N"};
// The same before any listing, reported under the palette's name: --pad
// fills with transparent pixels.
inline constexpr Text PadNeedsClearSlot{
    "--pad は透明なピクセルで詰めますが、パレットに透明のスロットがありません。.gpl "
    "では色に clear と名付けるか、--clear-slot N で透明のスロットを指定します",
    "--pad fills with transparent pixels, but the palette has no transparent slot: name a slot "
    "clear in a .gpl, or say which slot it is with --clear-slot N"};
// --clear-slot N: which slot of a palette file read is the transparent one.
inline constexpr Text BadClearSlot{
    "--clear-slot にはスロット番号 (1 から 65536) を指定します ('%s' は不可)",
    "--clear-slot takes a slot number from 1 to 65536, not '%s'"};
inline constexpr Text ClearSlotNeedsPalette{"--clear-slot は --palette と共に使います",
                                            "--clear-slot goes with --palette"};
// The slot asked for (%s) and how many the palette file has (%s).
inline constexpr Text ClearSlotBeyond{"--clear-slot %s: パレットのスロットは %s 個しかありません",
                                      "--clear-slot %s: the palette has only %s slots"};
// A note after writing a .pal or .hex, which cannot name the transparent slot:
// the slot (%s), written as black, and how to read it back (the slot again).
inline constexpr Text ClearSlotWritten{
    "注: スロット %s は透明のスロットで、黒 (000000) として書き出しました。読み込むときは "
    "--clear-slot %s を指定します",
    "note: slot %s is the transparent slot, written as black (000000): read the palette back "
    "with --clear-slot %s"};
// The overflow of a palette shared by several pictures, before the place of
// the 257th colour: how many colours the earlier pictures brought, how many
// this one adds.
inline constexpr Text SharedTableOverflow{
    "共有のカラーテーブルが 256 色を超えます: それまでの画像の %s 色に、この画像が %s "
    "色を加えます",
    "the shared colour table overflows here: the pictures before brought %s colours, this one "
    "adds %s"};
// --own-palette: a picture that stores no colour table its pixels index.
inline constexpr Text NoStoredPalette{
    "画像が自身のカラーテーブルを持っていません (持つのは色の種類 3 の PNG と、1 ピクセル "
    "8 ビット以下のビットマップです)",
    "the picture stores no colour table of its own (a PNG of colour type 3 or a bitmap of at "
    "most 8 bits per pixel has one)"};
inline constexpr Text OwnPaletteWithPalette{"--own-palette と --palette は同時に使えません",
                                            "--own-palette and --palette do not go together"};
inline constexpr Text OwnPaletteWithBudget{
    "--own-palette と --colours、--reduce auto は同時に使えません",
    "--own-palette does not go with --colours or --reduce auto"};
// A note, not a failure: how many pixels (%s) of how many colours (%s) --nearest moved.
inline constexpr Text MovedToNearest{
    "パレットの最も近い色にしたピクセル: %s (パレットに無い色: %s)",
    "pixels moved to the nearest palette colour: %s (colours not in the palette: %s)"};

}  // namespace quintarel::messages
