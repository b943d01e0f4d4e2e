#pragma once
// quintarel --help, in both languages and in one layout: every command with
// its options spelled out, then each kind of option.

#include "messages.h"

namespace quintarel::cli {

inline constexpr messages::Text HelpText{
    R"(quintarel: 画像を 16 ビットの色ワードによる "Rem " 行と "Data " 行にします。

使い方:
  quintarel direct  [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--pad] [--keep-folders]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel indexed [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--reduce 32768|4096|512|64|none]...
                    [--addend TEXT] [--palette FROM [--nearest] [--quiet]]
                    [--pad] [--keep-folders]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel palette [--reduce 32768|4096|512|64|none]...
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]]
                    PICTURE... [-o FILE]
  quintarel info    [--tile WxH [--margin N] [--spacing N] [--skip-empty]]
                    PICTURE...
  quintarel export  [--reduce 32768|4096|512|64|none]...
                    [--palette FROM [--nearest] [--quiet]] PICTURE -o OUT.bmp|OUT.png
  quintarel decode  [--transparent] [-o PICTURE.bmp|PICTURE.png] LISTING
  quintarel decode  [--transparent] --map MAP [-o PICTURE.bmp|PICTURE.png] TILES...
  quintarel --help | --version
decode 以外のコマンドは [--transparent-as white|black|clear] [--alpha-cut N] も
とります。

コマンド:
  direct    "Data 幅,高さ" の行に続けて、各ピクセルをその色ワードで書きます
  indexed   減色し、色を数え (最大 256 色)、カラーテーブルと、各ピクセルの
            テーブル内の番号に加数を足したものを書きます
  palette   各画像の色を順に数え (最初の画像の色、続いて次の画像の新しい色)、
            カラーテーブルをパレットファイルに書きます
            (.gpl: GIMP パレット、標準出力も同じ;
            .pal: JASC-PAL; .hex: RRGGBB の行)
  info      各画像の大きさと、各減色のあとの色数を示します
  export    読み込んだ画像を、減色のあと 24 ビット BMP か PNG (拡張子による) で
            書きます。--palette --nearest なら、パレットの最も近い色に置き換えて
            から書きます
  decode    direct か indexed のリスト (テキストか RTF、- なら標準入力) を画像に
            戻します。-o の既定は LISTING の名前に .bmp を付けたものです

リスト オプション (direct、indexed):
  --decimal             10 進数で書きます (既定: 16 進数)
  --no-sprite           スプライト フラグなし (透過オプションも使えません)
  --white-transparent   白のピクセルを 0 にします (スプライトデータのみ)
  --black-transparent   黒のピクセルを 0 にします (スプライトデータのみ)

indexed のオプション (--reduce は palette と export にも、--palette、--nearest、
--quiet は export にも):
  --reduce N            まず N 色に減色します: 32768、4096、512、64 か none。
                        繰り返せば順に行います (既定: 32768、色ワードは
                        変わりません)
  --addend TEXT         各ピクセルの番号に足す数 (既定 0)、入力どおりに書きます
  --palette FROM        どの画像も FROM のカラーテーブル全体で番号を付け、テーブル
                        全体をリストに書きます。FROM は画像か、パレットファイル
                        (.gpl、.pal、.hex。同じ減色をし、同じ色はまとめます)
  --nearest             パレットに無い色を、Oklab で最も近いパレットの色にします。
                        置き換えたピクセルの数を知らせます
  --quiet               知らせを出しません

スプライトのオプション (direct、indexed。--tile は palette と info でも):
  --pad                 幅が 8 の倍数でないスプライトの右に、透明な列を
                        足して広げます
  --tile WxH            各画像を W x H のセルに切り、読む順に (上の行から、
                        各行は左から) 別の画像としてリストにします。--out-dir では
                        DIR/NAME-INDEX.txt (INDEX は 0 から、桁をそろえます)、
                        それ以外は順に続けて書きます
  --margin N            シート全体の周りの余白 (ピクセル、各辺)
  --spacing N           となり合うセルの間のすき間 (ピクセル)
  --skip-empty          すべて透明なセルを飛ばします (番号はそのまま。
                        --transparent-as clear と共に)
  --unique              前のセルと同じセルはリストにしません。タイルは最初に
                        現れた順に番号を持ちます。--out-dir では
                        DIR/NAME-TILE.txt
  --flips h|v|h,v       --unique と共に: 左右 (h) か上下 (v) か両方の反転で
                        前のタイルと同じセルもリストにしません
  --map FILE|-          各画像のタイルマップ (セルごとのタイル番号と反転) を
                        FILE に書きます。- なら --out-dir の DIR/NAME.map.txt
  --keep-folders        --out-dir と共に: DIR/PATH/NAME.txt に書きます (PATH は
                        画像のフォルダー。絶対パスと .. は不可)

読み書き (decode 以外のコマンドは画像を読みます):
  --transparent-as white|black
                        アルファが 0 のピクセルを白か黒として読みます
                        (既定: アルファを無視し、下の色を使います)
  --transparent-as clear
                        透明なピクセルを色ワード 0 (スプライトデータの透明) に
                        します。不透明な黒は黒のまま (--no-sprite とは不可)
  --alpha-cut N         アルファが N 未満のピクセルを透明とします (1 から 255、
                        既定 1: アルファ 0 のみ)
  -o FILE               標準出力の代わりに FILE に書きます (".rtf" で終われば RTF)。
                        -o - は標準出力です
  --out-dir DIR         画像ごとに DIR/NAME.txt を書きます (--rtf なら NAME.rtf)。
                        複数の画像はすべてのコアで並行して処理します
  --rtf                 --out-dir と共に: NAME.rtf の文書を書きます

decode のオプション:
  --transparent         リストをスプライトデータとし、色ワード 0 を透明にします
                        (.png のみ)。なければそのピクセルは黒になります
  --map MAP             タイルマップと、タイルのリスト TILES... (タイル順。1 つの
                        ファイルに続けて、または 1 つずつ) からシートを
                        作ります。空のセルは透明です
                        (--transparent なしでは黒)

画像: .bmp と .png (PNG はすべての色の種類とビット深度)。.ico、.emf、.wmf は
読み込めますがリストにはできません。PICTURE が - なら標準入力から読み、BMP か PNG かは
先頭のバイトで判断します。

終了状態: 0 成功、1 いずれかの画像の失敗、2 使い方の誤り。

言語: LC_ALL、LC_MESSAGES、LANG のうち最初に設定されたものが "ja" で始まれば日本語。
)",
    R"(quintarel turns a picture into "Rem " and "Data " lines of 16-bit colour words.

Usage:
  quintarel direct  [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--pad] [--keep-folders]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel indexed [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--reduce 32768|4096|512|64|none]...
                    [--addend TEXT] [--palette FROM [--nearest] [--quiet]]
                    [--pad] [--keep-folders]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel palette [--reduce 32768|4096|512|64|none]...
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]]
                    PICTURE... [-o FILE]
  quintarel info    [--tile WxH [--margin N] [--spacing N] [--skip-empty]]
                    PICTURE...
  quintarel export  [--reduce 32768|4096|512|64|none]...
                    [--palette FROM [--nearest] [--quiet]] PICTURE -o OUT.bmp|OUT.png
  quintarel decode  [--transparent] [-o PICTURE.bmp|PICTURE.png] LISTING
  quintarel decode  [--transparent] --map MAP [-o PICTURE.bmp|PICTURE.png] TILES...
  quintarel --help | --version
Every command but decode also takes [--transparent-as white|black|clear]
[--alpha-cut N].

Commands:
  direct    every pixel as its colour word, after a "Data WIDTH,HEIGHT" line
  indexed   reduce, take the colour census (at most 256 colours), then list the
            colour table and every pixel as its number in it plus the addend
  palette   take each picture's census in turn (the first picture's colours,
            then each further picture's new ones) and write the colour table as
            a palette file (.gpl: GIMP palette, also on standard output;
            .pal: JASC-PAL; .hex: one RRGGBB line per colour)
  info      each picture's size and how many colours it has after each reduction
  export    the picture as read, after any reductions, as a 24-bit BMP or a PNG
            (by the output's extension); with --palette --nearest, after every
            colour has become its nearest palette colour
  decode    a direct or indexed listing (text or RTF, - for standard input) back
            into its picture; -o defaults to LISTING's name with .bmp

Listing options (direct, indexed):
  --decimal             decimal numbers (default: hexadecimal)
  --no-sprite           no sprite flag (and no transparency options)
  --white-transparent   white pixels as 0 (sprite data only)
  --black-transparent   black pixels as 0 (sprite data only)

Indexed options (indexed; --reduce also for palette and export, --palette,
--nearest and --quiet also for export):
  --reduce N            reduce to N colours first: 32768, 4096, 512, 64 or none;
                        repeatable, in order (default: 32768, which changes no
                        colour word)
  --addend TEXT         added to every pixel number (default 0), written as typed
  --palette FROM        number every picture against FROM's whole colour table, which
                        the listing lists; FROM is a picture or a palette file (.gpl,
                        .pal, .hex; reduced the same way, repeated colours merged)
  --nearest             a colour not in the palette becomes the nearest palette colour
                        (by distance in Oklab); a note says how many pixels moved
  --quiet               no notes

Sprite options (direct, indexed; --tile also for palette and info):
  --pad                 widen a sprite that is not a multiple of 8 pixels wide
                        with transparent columns on the right
  --tile WxH            cut each picture into W x H cells, listed in reading order
                        (rows top to bottom, each left to right) as pictures of
                        their own: DIR/NAME-INDEX.txt with --out-dir (INDEX from 0,
                        zero-padded), else one listing after another
  --margin N            the border around the whole sheet, on every side, in pixels
  --spacing N           the gutter between neighbouring cells, in pixels
  --skip-empty          leave out cells that are wholly transparent (the indices
                        stay; with --transparent-as clear)
  --unique              list a cell like an earlier one no more: the tiles are
                        numbered as each first appears, DIR/NAME-TILE.txt with
                        --out-dir
  --flips h|v|h,v       with --unique: a cell like an earlier tile mirrored
                        left-right (h), top-bottom (v) or either is not listed either
  --map FILE|-          write each picture's tile map (every cell's tile and flip)
                        to FILE, or with - to DIR/NAME.map.txt beside the tiles
  --keep-folders        with --out-dir: write DIR/PATH/NAME.txt, PATH the picture's
                        folder as given (not absolute, not climbing with ..)

Reading and writing (every command but decode reads pictures):
  --transparent-as white|black
                        read pixels whose alpha is 0 as white or black
                        (default: alpha is ignored and the colour under it is used)
  --transparent-as clear
                        read transparent pixels as colour word 0 (transparent
                        sprite data); opaque black stays black (not with --no-sprite)
  --alpha-cut N         a pixel is transparent when its alpha is below N (1-255;
                        default 1: only alpha 0)
  -o FILE               write FILE (RTF when it ends ".rtf") instead of standard
                        output; -o - is standard output
  --out-dir DIR         write DIR/NAME.txt for each picture (NAME.rtf with --rtf);
                        several pictures are spread over all cores
  --rtf                 with --out-dir: write NAME.rtf documents

Decode options:
  --transparent         the listing is sprite data: colour word 0 as transparent
                        (.png only); without it such pixels are black
  --map MAP             rebuild the sheet from a tile map and the tiles' listings,
                        TILES... in tile order (one after another in a file, or one
                        file each); an empty cell is transparent (black without
                        --transparent)

Pictures: .bmp and .png (every PNG colour type and bit depth); .ico, .emf and .wmf
load but cannot be listed. A PICTURE of - is standard input, a BMP or a PNG by its
first bytes.

Exit status: 0 success, 1 some picture failed, 2 a usage error.

Language: Japanese when the first of LC_ALL, LC_MESSAGES, LANG that is set begins "ja".
)"};

}  // namespace quintarel::cli
