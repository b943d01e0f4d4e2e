/*
 * Holds the full --help text for the command line as one constant messages::Text. The Japanese
 * text comes first and the English second. Both give the same sections in the same order: usage
 * lines for each command, the shared reading options, a short line per command, then option groups
 * for listings, indexed numbering, sprites and tiles, reading and writing, and decode. The text
 * closes with the accepted picture formats, the exit statuses 0, 1 and 2, and the environment
 * variables that pick Japanese. Adding or changing an option means editing both texts so they keep
 * stating the same rules.
 */
#pragma once
// quintarel --help, in both languages and in one layout: every command with
// its options spelled out, then each kind of option.

#include "messages.h"

namespace quintarel::cli {

// Both texts are raw string literals, so the double quotes around "Rem " and "Data " and the %d in
// NAME-%d.png need no escaping. Each text ends with a newline just before the closing delimiter.
// The usage block keeps bracketed options under the column where the first option starts. Option
// descriptions start in a fixed column, and a long option name such as --transparent-colour puts
// its description on the next line. Defaults and ranges stated here, like --alpha-cut 1 to 255 or
// --colours 1 to 256, are only text: changing a limit elsewhere does not change this text.
inline constexpr messages::Text HelpText{
    R"(quintarel: 画像を 16 ビットの色ワードによる "Rem " 行と "Data " 行にします。

使い方:
  quintarel direct  [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--pad] [--keep-folders] [--frame N[-M]]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel indexed [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--reduce 32768|4096|512|64|auto|none]...
                    [--colours N [--dither none|ordered|diffusion]]
                    [--addend TEXT] [--palette FROM [--clear-slot N]
                    [--nearest] [--quiet]] [--own-palette] [--pad] [--keep-folders]
                    [--frame N[-M]]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-] [--banks NxC]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel palette [--reduce 32768|4096|512|64|auto|none]... [--colours N]
                    [--clear-slot N] [--pad] [--own-palette]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--banks NxC]] PICTURE... [-o FILE]
  quintarel info    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--banks NxC]] PICTURE...
  quintarel export  [--reduce 32768|4096|512|64|auto|none]...
                    [--colours N [--dither none|ordered|diffusion]]
                    [--palette FROM [--clear-slot N] [--nearest] [--quiet]]
                    [--frame N] PICTURE -o OUT.bmp|OUT.png
  quintarel decode  [--transparent] [-o PICTURE.bmp|PICTURE.png] LISTING
  quintarel decode  [--transparent] --map MAP [-o PICTURE.bmp|PICTURE.png] TILES...
  quintarel --help | --version
decode 以外のコマンドは [--transparent-as white|black|clear] [--alpha-cut N]
[--transparent-colour RRGGBB]... [--matte RRGGBB] もとります。

コマンド:
  direct    "Data 幅,高さ" の行に続けて、各ピクセルをその色ワードで書きます
  indexed   減色し、色を数え (最大 256 色)、カラーテーブルと、各ピクセルの
            テーブル内の番号に加数を足したものを書きます
  palette   各画像の色を順に数え (最初の画像の色、続いて次の画像の新しい色)、
            カラーテーブルをパレットファイルに書きます
            (.gpl: GIMP パレット、標準出力も同じ;
            .pal: JASC-PAL; .hex: RRGGBB の行)
  info      各画像の種類と大きさ、アルファ (カット未満のピクセル数と
            半透明のピクセル数)、各減色のあとの色数、--colours 16、64、256
            で残る Oklab 誤差を示します
  export    読み込んだ画像を、減色のあと 24 ビット BMP か PNG (拡張子による) で
            書きます。--palette --nearest なら、パレットの最も近い色に置き換えて
            から書きます。-o NAME-%d.png (%d はフレーム番号) か -o DIR/ なら
            アニメーションの全フレームを書きます
  decode    direct か indexed のリスト (テキストか RTF、- なら標準入力) を画像に
            戻します。-o の既定は LISTING の名前に .bmp を付けたものです

リスト オプション (direct、indexed):
  --decimal             10 進数で書きます (既定: 16 進数)
  --no-sprite           スプライト フラグなし (透過オプションも使えません)
  --white-transparent   白のピクセルを 0 にします (スプライトデータのみ)
  --black-transparent   黒のピクセルを 0 にします (スプライトデータのみ)

indexed のオプション (--reduce、--colours、--clear-slot は palette と export にも、
--dither、--palette、--nearest、--quiet は export にも、--own-palette は palette
にも):
  --reduce N            まず N 色に減色します: 32768、4096、512、64 か none。
                        繰り返せば順に行います (既定: 32768、色ワードは
                        変わりません)。auto: 256 色 (--colours なら N 色) に
                        収まる最初の段階 (palette では全画像で)。選んだ段階を
                        知らせます
  --colours N           減色のあと N 色 (1 から 256、透明は数えません) を超える
                        画像を、Oklab で見た目を保つよう選んだ N 色 (色ワードの
                        格子上) にします。収まる画像は変えません。
                        --palette と共に: FROM の色を先に順に保ち、N から
                        その数を引いた色を足します。palette では全画像
                        (--tile ならすべてのセル) で 1 つのパレットを
                        選びます
  --dither MODE         --colours と共に: none (既定)、ordered (Bayer 行列)、
                        diffusion (Floyd-Steinberg、行ごとに向きを変えます)。
                        透明なピクセルは誤差を受けも渡しもしません
  --addend TEXT         各ピクセルの番号に足す数 (既定 0)、入力どおりに書きます
  --palette FROM        どの画像も FROM のカラーテーブル全体で番号を付け、テーブル
                        全体をリストに書きます。FROM は画像か、パレットファイル
                        (.gpl、.pal、.hex。同じ減色をします。256 項目までの
                        ファイルはスロットをそのまま保ち、同じ色も残します)
  --nearest             パレットに無い色を、Oklab で最も近いパレットの色にします。
                        置き換えたピクセルの数を知らせます。不透明なピクセルが
                        透明のスロットになることはありません
  --clear-slot N        読むパレットファイルのスロット N (1 から) を透明のスロット
                        にします (.pal と .hex には書けません。.gpl では clear)
  --own-palette         パレット画像 (色の種類 3 の PNG、8 ビット以下のビットマップ)
                        を、それ自身のカラーテーブルで順に番号付けします (palette
                        ではそのテーブルを書きます)
  --quiet               知らせを出しません

スプライトのオプション (direct、indexed。--pad は palette、--tile は palette と info でも):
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
                        DIR/NAME-TILE.txt。--tile がなければ各画像が 1 セル
  --flips h|v|h,v       --unique と共に: 左右 (h) か上下 (v) か両方の反転で
                        前のタイルと同じセルもリストにしません
  --map FILE|-          各画像のタイルマップ (セルごとのタイル番号と反転) を
                        FILE に書きます。- なら --out-dir の DIR/NAME.map.txt
  --banks NxC           各タイルの色を C 色のバンク (N 個まで) の 1 つに収め、
                        タイルはそのバンクの中で番号付けします。マップには
                        バンク表とセルごとのバンク。palette では N x C 色
  --keep-folders        --out-dir と共に: DIR/PATH/NAME.txt に書きます (PATH は
                        画像のフォルダー。絶対パスと .. は不可)
  --frame N[-M]         アニメーション (GIF) のフレーム N (から M まで) だけを
                        リストにします。各フレームは別の画像として
                        DIR/NAME-INDEX.txt に (INDEX は 0 から、桁をそろえます)

読み書き (decode 以外のコマンドは画像を読みます):
  --transparent-as white|black
                        アルファが 0 のピクセルを白か黒として読みます
                        (既定: アルファを無視し、下の色を使います)
  --transparent-as clear
                        透明なピクセルを色ワード 0 (スプライトデータの透明) に
                        します。不透明な黒は黒のまま (--no-sprite とは不可)
  --alpha-cut N         アルファが N 未満のピクセルを透明とします (1 から 255、
                        既定 1: アルファ 0 のみ)
  --transparent-colour RRGGBB
                        この色で保存されたピクセルを、アルファ 0 と同じく透明に
                        します (繰り返せます)
  --matte RRGGBB        アルファがカット以上 255 未満のピクセルを、まずこの色の上に
                        重ねます (各チャンネル、四捨五入)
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
                    [--black-transparent] [--pad] [--keep-folders] [--frame N[-M]]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel indexed [--decimal] [--no-sprite] [--white-transparent]
                    [--black-transparent] [--reduce 32768|4096|512|64|auto|none]...
                    [--colours N [--dither none|ordered|diffusion]]
                    [--addend TEXT] [--palette FROM [--clear-slot N]
                    [--nearest] [--quiet]] [--own-palette] [--pad] [--keep-folders]
                    [--frame N[-M]]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--unique [--flips h|v|h,v]] [--map FILE|-] [--banks NxC]]
                    [-o FILE | --out-dir DIR [--rtf]] PICTURE...
  quintarel palette [--reduce 32768|4096|512|64|auto|none]... [--colours N]
                    [--clear-slot N] [--pad] [--own-palette]
                    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--banks NxC]] PICTURE... [-o FILE]
  quintarel info    [--tile WxH [--margin N] [--spacing N] [--skip-empty]
                     [--banks NxC]] PICTURE...
  quintarel export  [--reduce 32768|4096|512|64|auto|none]...
                    [--colours N [--dither none|ordered|diffusion]]
                    [--palette FROM [--clear-slot N] [--nearest] [--quiet]]
                    [--frame N] PICTURE -o OUT.bmp|OUT.png
  quintarel decode  [--transparent] [-o PICTURE.bmp|PICTURE.png] LISTING
  quintarel decode  [--transparent] --map MAP [-o PICTURE.bmp|PICTURE.png] TILES...
  quintarel --help | --version
Every command but decode also takes [--transparent-as white|black|clear]
[--alpha-cut N] [--transparent-colour RRGGBB]... [--matte RRGGBB].

Commands:
  direct    every pixel as its colour word, after a "Data WIDTH,HEIGHT" line
  indexed   reduce, take the colour census (at most 256 colours), then list the
            colour table and every pixel as its number in it plus the addend
  palette   take each picture's census in turn (the first picture's colours,
            then each further picture's new ones) and write the colour table as
            a palette file (.gpl: GIMP palette, also on standard output;
            .pal: JASC-PAL; .hex: one RRGGBB line per colour)
  info      each picture's kind and size, its alpha (pixels under the cut and
            semi-transparent ones), its colours after each reduction, and the
            Oklab error --colours 16, 64 and 256 would leave
  export    the picture as read, after any reductions, as a 24-bit BMP or a PNG
            (by the output's extension); with --palette --nearest, after every
            colour has become its nearest palette colour; -o NAME-%d.png (the
            index for %d) or -o DIR/ writes every frame of an animation
  decode    a direct or indexed listing (text or RTF, - for standard input) back
            into its picture; -o defaults to LISTING's name with .bmp

Listing options (direct, indexed):
  --decimal             decimal numbers (default: hexadecimal)
  --no-sprite           no sprite flag (and no transparency options)
  --white-transparent   white pixels as 0 (sprite data only)
  --black-transparent   black pixels as 0 (sprite data only)

Indexed options (indexed; --reduce, --colours and --clear-slot also for palette
and export, --dither, --palette, --nearest and --quiet for export, --own-palette
for palette):
  --reduce N            reduce to N colours first: 32768, 4096, 512, 64 or none;
                        repeatable, in order (default: 32768, which changes no
                        colour word); auto: the first step at which the picture
                        (for palette, the set) fits 256 colours, or N with
                        --colours; a note names the step taken
  --colours N           after the reductions, a picture of more than N colours
                        (1-256, the transparent slot not counted) becomes N
                        colours on the colour words' grid, chosen in Oklab to
                        keep it looking as it did; one that fits is unchanged.
                        With --palette: FROM's colours first, in order, and up
                        to N minus their number chosen beside them. For palette:
                        one palette over every picture (and cell with --tile)
  --dither MODE         with --colours: none (default), ordered (a Bayer matrix)
                        or diffusion (Floyd-Steinberg, rows in serpentine order);
                        transparent pixels neither receive nor spread error
  --addend TEXT         added to every pixel number (default 0), written as typed
  --palette FROM        number every picture against FROM's whole colour table, which
                        the listing lists; FROM is a picture or a palette file (.gpl,
                        .pal, .hex; reduced the same way; a file of at most 256
                        entries keeps every slot, repeats too, else they merge)
  --nearest             a colour not in the palette becomes the nearest palette colour
                        (by distance in Oklab); a note says how many pixels moved;
                        an opaque pixel never becomes the transparent slot
  --clear-slot N        slot N (from 1) of a palette file read is the transparent
                        slot (a .pal or .hex cannot name it; a .gpl names it clear)
  --own-palette         number each palette picture (PNG of colour type 3, bitmap of
                        at most 8 bits) against its own stored table, in its order
                        (palette: write that table)
  --quiet               no notes

Sprite options (direct, indexed; --pad also for palette, --tile for palette and info):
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
                        --out-dir; without --tile each picture is one cell
  --flips h|v|h,v       with --unique: a cell like an earlier tile mirrored
                        left-right (h), top-bottom (v) or either is not listed either
  --map FILE|-          write each picture's tile map (every cell's tile and flip)
                        to FILE, or with - to DIR/NAME.map.txt beside the tiles
  --banks NxC           fit every tile's colours in one of at most N banks of C
                        colours, each tile numbered within its bank; the map gets
                        the bank table and each cell's bank; palette writes N x C
  --keep-folders        with --out-dir: write DIR/PATH/NAME.txt, PATH the picture's
                        folder as given (not absolute, not climbing with ..)
  --frame N[-M]         list only frame N (to M) of an animation (GIF); each frame
                        is a picture of its own, DIR/NAME-INDEX.txt with --out-dir
                        (INDEX from 0, zero-padded), else one listing after another

Reading and writing (every command but decode reads pictures):
  --transparent-as white|black
                        read pixels whose alpha is 0 as white or black
                        (default: alpha is ignored and the colour under it is used)
  --transparent-as clear
                        read transparent pixels as colour word 0 (transparent
                        sprite data); opaque black stays black (not with --no-sprite)
  --alpha-cut N         a pixel is transparent when its alpha is below N (1-255;
                        default 1: only alpha 0)
  --transparent-colour RRGGBB
                        pixels stored in that colour are transparent, as alpha 0
                        is (repeatable)
  --matte RRGGBB        blend a pixel whose alpha is at or above the cut but under
                        255 over that colour first (per channel, rounded)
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
