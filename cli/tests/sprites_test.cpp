// Sprites as artists draw them: alpha read as transparency, widths padded,
// sheets cut into cells, folders kept.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "bmp_writer.h"
#include "fixtures.h"
#include "picture_loader.h"
#include "png_builder.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

const WordsRunner runWords{messages::Language::English};

struct Rgba {
    std::uint16_t r, g, b, a;
};

// An RGBA PNG from rows of pixels.
std::vector<std::uint8_t> rgbaPng(const std::vector<std::vector<Rgba>>& rows) {
    std::vector<std::uint16_t> samples;
    for (const auto& row : rows)
        for (const Rgba& p : row) samples.insert(samples.end(), {p.r, p.g, p.b, p.a});
    return pngFile(pngPicture(6, 8, false, static_cast<std::int32_t>(rows.front().size()),
                              static_cast<std::int32_t>(rows.size()), samples));
}

constexpr Rgba Clear{255, 0, 255, 0};  // magenta under alpha 0
constexpr Rgba OpaqueBlack{0, 0, 0, 255};
constexpr Rgba NearBlack{4, 4, 4, 255};
constexpr Rgba OpaqueWhite{255, 255, 255, 255};
constexpr Rgba FaintRed{255, 0, 0, 100};
constexpr Rgba Green127{0, 255, 0, 127};
constexpr Rgba Blue128{0, 0, 255, 128};
constexpr Rgba ClearBlack{0, 0, 0, 0};
constexpr Rgba OpaqueRed{255, 0, 0, 255};

class SpritesTest : public ::testing::Test {
  protected:
    std::string png(std::string_view name, const std::vector<std::vector<Rgba>>& rows) {
        auto path = dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, rgbaPng(rows));
        return path;
    }
    TempDir dir;
};

// Row 0 holds each kind of pixel; row 1 puts opaque black at (1, 1), the
// census's first slot, so that the clear slot comes second, where the scan
// meets it.
const std::vector<std::vector<Rgba>> AlphaRows = {
    {Clear, OpaqueBlack, NearBlack, OpaqueWhite, FaintRed, Green127, Blue128, ClearBlack},
    {Clear, OpaqueBlack, Clear, Clear, Clear, Clear, Clear, Clear}};

// Words are 15-bit colours with blue in the high bits and bit 15 set for opaque: red 801F, green
// 83E0, blue FC00, black 8000, white FFFF, and a transparent pixel 0000.
TEST_F(SpritesTest, ClearAndAlphaCutAgainstEveryKindOfPixel) {
    // Six 4-hex-digit words of zero, the six Clear pixels that end row 1.
    const std::string Zeros6 = "000000000000000000000000\n";
    const auto path = png("alpha.png", AlphaRows);
    struct Case {
        std::vector<std::string> options;
        std::string out;
    };
    // In the first case FaintRed (alpha 100) still lists as 801F; with --alpha-cut 128 it and
    // Green127 drop to 0000 while Blue128 stays, so the cut is "alpha under the number is
    // transparent".
    const Case cases[] = {
        // Only alpha 0 is transparent; faint pixels keep their stored colour.
        {{"direct", "--transparent-as", "clear"},
         "Data 8,2\nData 0000"
         "8000"
         "8000"
         "FFFF"
         "801F"
         "83E0"
         "FC00"
         "0000"
         "0000"
         "8000" +
             Zeros6},
        {{"direct", "--transparent-as", "clear", "--alpha-cut", "128"},
         "Data 8,2\nData 0000"
         "8000"
         "8000"
         "FFFF"
         "0000"
         "0000"
         "FC00"
         "0000"
         "0000"
         "8000" +
             Zeros6},
        {{"direct", "--transparent-as", "clear", "--alpha-cut", "128", "--decimal"},
         "Data 8,2\nData 0,32768,32768,65535,0,0,64512,0,0,32768,0,0,0,0,0,0\n"},
        // Black as transparent loses the opaque black and the near-black too.
        {{"direct", "--transparent-as", "black", "--alpha-cut", "128", "--black-transparent"},
         "Data 8,2\nData 0000"
         "0000"
         "0000"
         "FFFF"
         "0000"
         "0000"
         "FC00"
         "0000"
         "0000"
         "0000" +
             Zeros6},
        // The cut applies to white as well.
        {{"direct", "--transparent-as", "white", "--alpha-cut", "128", "--white-transparent"},
         "Data 8,2\nData 0000"
         "8000"
         "8000"
         "0000"
         "0000"
         "0000"
         "FC00"
         "0000"
         "0000"
         "8000" +
             Zeros6},
        {{"indexed", "--transparent-as", "clear", "--alpha-cut", "128"},
         "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n"
         "Data 80000000FFFFFC00\nRem BMP Data\nData 01000002010103010100010101010101\n"},
        {{"indexed", "--transparent-as", "clear", "--alpha-cut", "128", "--decimal"},
         "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,4,0\nRem Pallet Data\n"
         "Data 32768,0,65535,64512,\nRem BMP Data\nData 1,0,0,2,1,1,3,1,1,0,1,1,1,1,1,1\n"},
    };
    for (const auto& c : cases) {
        auto words = c.options;
        words.push_back(path);
        const auto result = runWords(words);
        EXPECT_EQ(result.status, 0) << words[3];
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.options);
    }
}

// Each width is padded up to the next multiple of 8: 1, 7 and 8 give 8, 9 gives 16 and 30 gives
// 32, with 0000 in every added column.
TEST_F(SpritesTest, PadWidensWithClearColumns) {
    for (const int width : {1, 7, 8, 9, 30}) {
        std::string name = std::to_string(width);
        name += ".png";
        const auto path =
            png(name, {std::vector<Rgba>(static_cast<std::size_t>(width), OpaqueRed)});
        const int padded = (width + 7) / 8 * 8;
        std::string words;
        for (int x = 0; x < padded; ++x) words += x < width ? "801F" : "0000";
        std::string lines = "Data " + std::to_string(padded) + ",1\n";
        // A Data line holds at most 64 hex digits, 16 pixels, so width 30 padded to 32 takes two
        // lines.
        for (std::size_t at = 0; at < words.size(); at += 64)
            lines += "Data " + words.substr(at, 64) + "\n";
        const auto result = runWords({"direct", "--pad", path});
        EXPECT_EQ(result.status, 0) << width;
        EXPECT_EQ(result.out, lines) << width;
    }
    // In the indexed listing the padding is the clear slot, met at the end of the first row.
    const auto nine =
        png("nine.png", {std::vector<Rgba>(9, OpaqueRed), std::vector<Rgba>(9, OpaqueRed)});
    // Red is met first and takes slot 0; the clear slot 1 first appears in the padding after pixel
    // 9, so each 16-slot row is nine 00 then seven 01.
    EXPECT_EQ(runWords({"indexed", "--pad", nine}).out,
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 16,2,2,0\nRem Pallet Data\n"
              "Data 801F0000\nRem BMP Data\n"
              "Data 0000000000000000000101010101010100000000000000000001010101010101\n");
    // Without --pad a width of 9 is refused for this picture alone, naming it, rather than as a
    // usage error.
    EXPECT_EQ(runWords({"direct", nine}).err,
              "quintarel: " + nine + ": sprite data must be a multiple of 8 pixels wide\n");
}

// A sheet of 3 x 2 cells of 3 x 2 pixels, margin 1, spacing 1, with 2
// columns and 1 row left over; cell 4 is empty, every other cell one colour.
const Rgba CellColours[] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}, Clear,
    {0, 0, 0, 255}};
// Each cell's colour as a listing word, in CellColours' order; cell 4 is Clear and lists as 0000.
const std::string CellWords[] = {"801F", "83E0", "FC00", "FFFF", "0000", "8000"};

// The cell at index c has its top left at x = 1 + (c % 3) * 4 and y = 1 + (c / 3) * 3, so cell 5
// starts at (9, 4); everything else stays Clear.
std::vector<std::vector<Rgba>> sheetRows() {
    std::vector<std::vector<Rgba>> rows(8, std::vector<Rgba>(15, Clear));
    for (int cell = 0; cell < 6; ++cell)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                rows[static_cast<std::size_t>(1 + cell / 3 * 3 + y)]
                    [static_cast<std::size_t>(1 + cell % 3 * 4 + x)] = CellColours[cell];
    // With margin 1 on both sides, three 3-wide cells and two spacings use 13 of the 15 columns
    // and two 2-high cells with one spacing use 7 of the 8 rows; (14, 7) lies in neither.
    rows[7][14] = OpaqueRed;  // in the left-over row: listed nowhere
    return rows;
}

// A cell's direct listing, padded to 8.
std::string cellListing(int cell) {
    // Three cell pixels then five pad columns; both rows of a cell are one colour, so the row is
    // repeated.
    std::string row;
    for (int x = 0; x < 8; ++x) row += x < 3 ? CellWords[cell] : "0000";
    return "Data 8,2\nData " + row + row + "\n";
}

// --transparent-as clear is what lets cell 4 list as 0000 and be skipped; --pad is needed because
// cells are 3 wide.
const std::vector<std::string> SheetWords = {
    "direct", "--transparent-as", "clear", "--pad",     "--tile",
    "3x2",    "--margin",         "1",     "--spacing", "1"};

const std::string LeftOverNote =
    ": note: left over, too few for a whole cell: 2 at the right, 1 at the bottom\n";

TEST_F(SpritesTest, TileCutsCellsInReadingOrder) {
    const auto sheet = png("sheet.png", sheetRows());
    auto words = SheetWords;
    words.push_back(sheet);
    // Without --out-dir every cell goes to standard output, the empty cell 4 included, while the
    // left-over note goes to standard error with status 0.
    const auto all = runWords(words);
    std::string expected;
    for (int cell = 0; cell < 6; ++cell) expected += cellListing(cell);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, expected);
    EXPECT_EQ(all.err, "quintarel: " + sheet + LeftOverNote);

    // The options go in before the sheet's path, which stays last; --skip-empty leaves out cell 4,
    // the one cell of only Clear pixels, so sheet-4.txt is never written.
    words.insert(words.end() - 1, {"--skip-empty", "--out-dir", dir.file("cells")});
    EXPECT_EQ(runWords(words).status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("cells")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sheet-0.txt", "sheet-1.txt", "sheet-2.txt",
                                               "sheet-3.txt", "sheet-5.txt"}));
    for (const int cell : {0, 1, 2, 3, 5})
        EXPECT_EQ(readFile(dir.file("cells/sheet-" + std::to_string(cell) + ".txt")),
                  cellListing(cell));
}

// Eleven 1 x 1 cells get two-digit numbers because the largest index, 10, has two digits.
TEST_F(SpritesTest, CellNamesArePaddedToTheLargestIndex) {
    std::vector<Rgba> row;
    row.reserve(11);
    // Red rises by 20 each pixel: cell 0 is 0 and lists as 0000, cell 10 is 200; --no-sprite drops
    // the opaque bit and allows a width of 1.
    for (int i = 0; i < 11; ++i) row.push_back({static_cast<std::uint16_t>(i * 20), 0, 0, 255});
    const auto strip = png("strip.png", {row});
    EXPECT_EQ(
        runWords({"direct", "--no-sprite", "--tile", "1x1", "--out-dir", dir.file("o"), strip})
            .status,
        0);
    EXPECT_EQ(entriesIn(dir.file("o")), 11u);
    EXPECT_EQ(readFile(dir.file("o/strip-00.txt")), "Data 1,1\nData 0000\n");
    EXPECT_EQ(readFile(dir.file("o/strip-10.txt")), "Data 1,1\nData 0019\n");  // 200 >> 3
}

TEST_F(SpritesTest, ABatchOfSheetsWritesWhatOneAtATimeWrites) {
    const auto first = png("a/sheet.png", sheetRows());
    auto rows = sheetRows();
    // Rows 1 and 4 are the top lines of the first and second cell rows, so the two sheets differ
    // only in those lines and their cells differ.
    std::swap(rows[1], rows[4]);  // cells of the first row and the second swap their top lines
    // The two sheets have different names, so their 6 + 6 cells make 12 files in one folder
    // without collision.
    const auto second = png("b/other.png", rows);
    auto words = SheetWords;
    words.insert(words.end(), {"--out-dir", dir.file("batch"), first, second});
    const auto batch = runWords(words);
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err,
              "quintarel: " + first + LeftOverNote + "quintarel: " + second + LeftOverNote);
    // Each sheet is also run on its own into a shared folder; since names differ this also yields
    // 12 files to compare one by one.
    for (const auto& one : {first, second}) {
        auto alone = SheetWords;
        alone.insert(alone.end(), {"--out-dir", dir.file("alone"), one});
        EXPECT_EQ(runWords(alone).status, 0);
    }
    EXPECT_EQ(entriesIn(dir.file("batch")), 12u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("alone")))
        EXPECT_EQ(readFile(entry.path().string()),
                  readFile(dir.file("batch/" + entry.path().filename().string())));
}

// Runs in the test's folder, so that pictures can be named by relative paths.
class KeepFoldersTest : public SpritesTest {
  protected:
    // The members of SpritesTest, dir among them, are built before the current folder is changed
    // into dir.
    KeepFoldersTest() : before(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    // The old folder is restored before the base's TempDir is destroyed, so the temporary folder
    // is not left as the current one when it is removed.
    ~KeepFoldersTest() override { std::filesystem::current_path(before); }
    std::filesystem::path before;
};

TEST_F(KeepFoldersTest, EqualNamesInDifferentFolders) {
    png("day/hero.png", {std::vector<Rgba>(8, OpaqueRed)});
    png("night/hero.png", {std::vector<Rgba>(8, OpaqueBlack)});
    const auto kept = runWords(
        {"direct", "--keep-folders", "--out-dir", "out", "day/hero.png", "night/hero.png"});
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.err, "");
    // Only with --keep-folders do the two hero.png keep separate outputs, under out/day and
    // out/night.
    EXPECT_EQ(readFile("out/day/hero.txt"), "Data 8,1\nData 801F801F801F801F801F801F801F801F\n");
    EXPECT_EQ(readFile("out/night/hero.txt"), "Data 8,1\nData 80008000800080008000800080008000\n");
    const auto flat = runWords({"direct", "--out-dir", "flat", "day/hero.png", "night/hero.png"});
    // Flattened, both map to flat/hero.txt; the second is refused with status 1, naming the
    // picture it was written for.
    EXPECT_EQ(flat.status, 1);
    EXPECT_EQ(flat.err,
              "quintarel: night/hero.png: would overwrite flat/hero.txt (written for "
              "day/hero.png)\n");
    // Cells keep their sheet's folder too.
    EXPECT_EQ(runWords({"direct", "--keep-folders", "--out-dir", "cells", "--tile", "8x1",
                        "night/hero.png"})
                  .status,
              0);
    // One 8 x 1 cell of an 8 x 1 picture lists the same as the whole picture, now named hero-0.txt
    // in the sheet's folder.
    EXPECT_EQ(readFile("cells/night/hero-0.txt"), readFile("out/night/hero.txt"));
}

// Outputs are compared as paths with "." and doubled slashes taken out, so
// two spellings of one picture's folder are one output, for cells too.
TEST_F(KeepFoldersTest, TwoSpellingsOfOneFolderAreOneOutput) {
    png("day/hero.png", {std::vector<Rgba>(8, OpaqueRed)});
    for (const std::string first : {"./day/hero.png", "day/./hero.png", "day//hero.png"}) {
        for (const auto* command : {"direct", "indexed"}) {
            // Each run starts without out, so only the collision inside one run can cause the
            // refusal.
            std::filesystem::remove_all("out");
            const auto twice =
                runWords({command, "--keep-folders", "--out-dir", "out", first, "day/hero.png"});
            EXPECT_EQ(twice.status, 1) << first;
            // The message names the earlier output by the path as it was given, "./day/hero.png"
            // and the others, not the normalized one.
            EXPECT_EQ(twice.err,
                      "quintarel: day/hero.png: would overwrite out/day/hero.txt "
                      "(written for " +
                          first + ")\n")
                << first;
        }
        const auto cells = runWords({"direct", "--keep-folders", "--out-dir", "out", "--tile",
                                     "8x1", first, "day/hero.png"});
        EXPECT_EQ(cells.status, 1) << first;
        EXPECT_EQ(cells.err,
                  "quintarel: day/hero.png, cell 0: would overwrite out/day/hero-0.txt "
                  "(written for " +
                      first + ", cell 0)\n")
            << first;
    }
}

TEST_F(KeepFoldersTest, RefusedPathsWriteNothing) {
    png("day/hero.png", {std::vector<Rgba>(8, OpaqueRed)});
    const std::string absolute = dir.file("day/hero.png");
    // An absolute path, one that climbs above the folder, and one with .. inside that still lands
    // in day are all refused, even with a valid picture first.
    for (const std::string& picture :
         {absolute, std::string("../hero.png"), std::string("day/../day/hero.png")}) {
        const auto result =
            runWords({"direct", "--keep-folders", "--out-dir", "out", "day/hero.png", picture});
        // Status 2 is a usage error, found before any picture is written, so out is never created.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "quintarel: --keep-folders cannot keep the folder of " + picture +
                                  ": it is absolute or climbs with .. (see quintarel --help)\n");
    }
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST_F(SpritesTest, UsageErrors) {
    const auto path = png("s.png", AlphaRows);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"direct", "--transparent-as", "clear", "--no-sprite"},
         "--transparent-as clear needs sprite data (not --no-sprite)"},
        {{"indexed", "--pad", "--no-sprite"}, "--pad needs sprite data (not --no-sprite)"},
        {{"direct", "--transparent-as", "grey"},
         "--transparent-as takes white, black or clear, not 'grey'"},
        {{"direct", "--alpha-cut", "0"}, "--alpha-cut takes a number from 1 to 255, not '0'"},
        {{"info", "--alpha-cut", "256"}, "--alpha-cut takes a number from 1 to 255, not '256'"},
        {{"direct", "--alpha-cut", "-1"}, "--alpha-cut takes a number from 1 to 255, not '-1'"},
        {{"direct", "--tile", "0x4"}, "--tile takes WIDTHxHEIGHT, each 1 or more, not '0x4'"},
        {{"palette", "--tile", "16"}, "--tile takes WIDTHxHEIGHT, each 1 or more, not '16'"},
        {{"direct", "--tile", "16x"}, "--tile takes WIDTHxHEIGHT, each 1 or more, not '16x'"},
        {{"direct", "--margin", "1"}, "--margin goes with --tile"},
        {{"direct", "--tile", "8x8", "--spacing", "x"},
         "--spacing takes a number of pixels, 0 or more"},
        {{"direct", "--skip-empty"}, "--skip-empty goes with --tile"},
        {{"direct", "--tile", "8x8", "--skip-empty"},
         "--skip-empty goes with --transparent-as clear"},
        {{"direct", "--keep-folders"}, "--keep-folders goes with --out-dir"},
        {{"direct", "--transparent-colour", "FF00F"},
         "--transparent-colour takes a colour as RRGGBB, six hexadecimal digits"},
        {{"info", "--matte", "#FFFFFF"},
         "--matte takes a colour as RRGGBB, six hexadecimal digits"},
        {{"palette", "--own-palette", "--palette", "p.gpl"}, "unknown option '--palette'"},
        {{"indexed", "--own-palette", "--palette", "p.gpl"},
         "--own-palette and --palette do not go together"},
        {{"indexed", "--own-palette", "--colours", "16"},
         "--own-palette does not go with --colours or --reduce auto"},
        {{"palette", "--own-palette", "--reduce", "auto"},
         "--own-palette does not go with --colours or --reduce auto"},
        {{"indexed", "--clear-slot", "1"}, "--clear-slot goes with --palette"},
        {{"export", "--palette", "p.gpl", "--clear-slot", "0", "-o", "x.png"},
         "--clear-slot takes a slot number from 1 to 65536, not '0'"},
    };
    // Every case fails with status 2 and the same " (see quintarel --help)" ending; the picture
    // path is added last so only the options are wrong.
    for (const auto& [options, message] : cases) {
        auto words = options;
        words.push_back(path);
        const auto result = runWords(words);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "quintarel: " + message + " (see quintarel --help)\n");
    }
}

// A cell width sprite data cannot take is said once, before any picture is
// read (the picture named is not there), in either language.
TEST_F(SpritesTest, ACellWidthSpriteDataCannotTakeIsOneUsageError) {
    // The picture does not exist, yet the error is about --tile, which shows the check comes
    // before reading.
    const std::string missing = dir.file("missing.png");
    for (const auto* command : {"direct", "indexed"}) {
        const auto english = runWords({command, "--tile", "3x2", "-o", dir.file("x.txt"), missing});
        EXPECT_EQ(english.status, 2) << command;
        EXPECT_EQ(english.err,
                  "quintarel: --tile 3x2: sprite data must be a multiple of 8 pixels wide (widen "
                  "with --pad, or use --no-sprite) (see quintarel --help)\n");
        const auto japanese =
            runWords({command, "--tile", "1x1", "--out-dir", dir.file("o"), missing},
                     messages::Language::Japanese);
        EXPECT_EQ(japanese.status, 2) << command;
        EXPECT_EQ(japanese.err,
                  "quintarel: --tile 1x1: スプライトデータの幅は 8 の倍数です (--pad で広げるか "
                  "--no-sprite を使います) (quintarel --help を参照)\n");
    }
    // Cells that sprite data takes, or that are widened, or not sprite data at all.
    const auto sheet = png("sheet.png", sheetRows());
    // 8 wide needs no padding, --pad widens 3 to 8, and --no-sprite lists no sprite words, so all
    // three pass.
    for (std::vector<std::string> words : {std::vector<std::string>{"direct", "--tile", "8x2"},
                                           {"direct", "--tile", "3x2", "--pad"},
                                           {"indexed", "--tile", "3x2", "--no-sprite"}}) {
        words.push_back(sheet);
        EXPECT_EQ(runWords(words).status, 0) << words[3];
    }
    // Only sheet.png is there: the refused runs made neither x.txt nor the o folder, and the
    // passing runs wrote to standard output.
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// No whole cell in a sheet fails it, naming the sheet: its listing, its
// palette (nothing written, nothing replaced); info counts no colour.
TEST_F(SpritesTest, ASheetOfNoCellFails) {
    // 15 x 8: margin 40 swallows everything, margin 4 on top and bottom uses all 8 rows, and 16 x
    // 8 is wider than 15.
    const auto sheet = png("sheet.png", sheetRows());  // 15 x 8
    const std::string insideMargin = "quintarel: " + sheet + ": no cell: not one cell of ";
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    const std::string palette = dir.file("old.gpl");
    const Case cases[] = {
        {{"direct", "--tile", "8x8", "--margin", "40"},
         insideMargin + "8 x 8 fits inside --margin 40\n"},
        // The margin fills the sheet's height exactly.
        {{"direct", "--no-sprite", "--tile", "1x1", "--margin", "4"},
         insideMargin + "1 x 1 fits inside --margin 4\n"},
        {{"indexed", "--tile", "16x8", "--out-dir", dir.file("cells")},
         "quintarel: " + sheet + ": no cell: the picture is smaller than one cell of 16 x 8\n"},
        {{"direct", "--tile", "8x2", "--margin", "4", "-o", dir.file("x.txt")},
         insideMargin + "8 x 2 fits inside --margin 4\n"},
        {{"palette", "--tile", "8x8", "--margin", "40", "-o", palette},
         insideMargin + "8 x 8 fits inside --margin 40\n"},
        {{"palette", "--tile", "8x8", "--margin", "40", "-o", dir.file("new.hex")},
         insideMargin + "8 x 8 fits inside --margin 40\n"},
    };
    // An existing palette file is written first so the test can show a failing run leaves it as it
    // was.
    writeFile(palette, "GIMP Palette\n");
    for (const auto& c : cases) {
        auto words = c.words;
        words.push_back(sheet);
        const auto result = runWords(words);
        EXPECT_EQ(result.status, 1) << words[0];
        EXPECT_EQ(result.out, "") << words[0];
        EXPECT_EQ(result.err, c.err) << words[0];
    }
    EXPECT_EQ(readFile(palette), "GIMP Palette\n");
    // Only the sheet and the old palette: no listing, cell folder or new palette was made by any
    // failing case.
    EXPECT_EQ(entriesIn(dir.path()), 2u);  // the sheet and the old palette
    EXPECT_EQ(
        runWords({"direct", "--tile", "8x8", "--margin", "40", sheet}, messages::Language::Japanese)
            .err,
        "quintarel: " + sheet +
            ": セルが1つもありません: 8 x 8 のセルは --margin 40 の内側に収まりません\n");
    EXPECT_EQ(
        runWords({"direct", "--tile", "16x8", sheet}, messages::Language::Japanese).err,
        "quintarel: " + sheet + ": セルが1つもありません: 画像が 16 x 8 のセル1つより小さいです\n");

    // info does not fail on a sheet of no cell; it reports 0 x 0 cells and counts no colour.
    const auto info = runWords({"info", "--tile", "8x8", "--margin", "40", sheet});
    EXPECT_EQ(info.status, 0);
    // 89 is 120 pixels less the 31 opaque ones: five coloured cells of 6 pixels and the one
    // left-over red.
    EXPECT_EQ(info.out, sheet +
                            ": PNG picture 15 x 8\n"
                            "  alpha: 89 pixels under the cut (alpha under 1), 0 semi-transparent "
                            "(1 to 254)\n  cells of 8 x 8: 0 x 0, 0 listed\n"
                            "  colours after --reduce:\n    none      0\n    32768     0\n"
                            "    4096      0\n    512       0\n    64        0\n");
}

// A palette of no colour is not written: every cell left out as clear.
TEST_F(SpritesTest, APaletteOfNoColourIsNotWritten) {
    // Sixteen by eight Clear pixels make two 8 x 8 cells, both empty and skipped, so no colour is
    // left for the palette.
    const auto clear =
        png("clear.png", std::vector<std::vector<Rgba>>(8, std::vector<Rgba>(16, Clear)));
    const std::string output = dir.file("clear.hex");
    const std::vector<std::string> words = {
        "palette", "--transparent-as", "clear", "--skip-empty", "--tile", "8x8", clear, "-o",
        output};
    const auto english = runWords(words);
    // Status 1 and no file, in either language.
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err,
              "quintarel: " + clear + ": no colour to write: no palette file is written\n");
    EXPECT_EQ(runWords(words, messages::Language::Japanese).err,
              "quintarel: " + clear + ": パレットに書く色がありません: ファイルは書き出しません\n");
    EXPECT_FALSE(std::filesystem::exists(output));
    const auto info =
        runWords({"info", "--transparent-as", "clear", "--skip-empty", "--tile", "8x8", clear});
    // info counts the 2 x 1 cells, lists none, and ends with 0 colours at the smallest --reduce.
    EXPECT_TRUE(info.out.find("cells of 8 x 8: 2 x 1, 0 listed\n") != std::string::npos)
        << info.out;
    EXPECT_TRUE(info.out.ends_with("    64        0\n")) << info.out;
}

// A sheet of more cells than are named at a time: a second sheet of the
// same name meets every cell the first one wrote, a cell whose output is a
// link to nothing fails alone, and one linked to an earlier cell's file is
// refused as that file.
TEST_F(SpritesTest, CellsOfManyWindowsAreEachAccountedFor) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a right Windows users seldom have (and Wine lacks)";
#endif
    // 70 x 70 one-pixel cells give 4900 cells, numbered with four digits from big-0000 to
    // big-4899.
    constexpr int Side = 70;  // 4900 cells
    std::vector<std::vector<Rgba>> rows(Side, std::vector<Rgba>(Side, OpaqueRed));
    const auto first = png("a/big.png", rows);
    const auto second = png("b/big.png", rows);
    const std::string out = dir.file("out");
    std::filesystem::create_directory(out);
    // A link to nothing at cell 4500's output makes only that cell fail; the others of the first
    // sheet are still written.
    std::filesystem::create_symlink("gone", out + "/big-4500.txt");
    // Made by the first window, met through a link by the second.
    std::filesystem::create_symlink("big-0001.txt", out + "/big-4600.txt");
    const auto result =
        runWords({"direct", "--no-sprite", "--tile", "1x1", "--out-dir", out, first, second});
    EXPECT_EQ(result.status, 1);
    std::vector<std::string> lines;
    // Splits standard error into lines at each newline; text after a last newline would not be
    // kept.
    for (std::size_t at = 0, end; (end = result.err.find('\n', at)) != std::string::npos;
         at = end + 1)
        lines.push_back(result.err.substr(at, end - at));
    // The two failures of the first sheet, then one refusal for each of the second sheet's 4900
    // cells, since both sheets are named big.
    ASSERT_EQ(lines.size(), 2u + Side * Side);
    EXPECT_EQ(lines[0], "quintarel: " + first + ", cell 4500: the output " + out +
                            "/big-4500.txt is a symbolic link to a file that does not exist");
    EXPECT_EQ(lines[1], "quintarel: " + first + ", cell 4600: would overwrite " + out +
                            "/big-4600.txt (written for " + first + ", cell 1)");
    EXPECT_EQ(lines[2], "quintarel: " + second + ", cell 0: would overwrite " + out +
                            "/big-0000.txt (written for " + first + ", cell 0)");
    EXPECT_EQ(lines.back(), "quintarel: " + second + ", cell 4899: would overwrite " + out +
                                "/big-4899.txt (written for " + first + ", cell 4899)");
    // 4898 written files plus the two links, which stay in place.
    EXPECT_EQ(entriesIn(out), std::size_t{Side * Side});
    // An opaque red cell under --no-sprite lists without the opaque bit: 001F.
    EXPECT_EQ(readFile(out + "/big-4899.txt"), "Data 1,1\nData 001F\n");
}

// Strips keyed on a colour: its pixels are transparent as alpha 0 is, in a
// bitmap without alpha as in a PNG, for each reading of transparency.
TEST_F(SpritesTest, ColourKeys) {
    const PixelColour Magenta = rgb(0xFF00FF);
    const WorkingPicture strip =
        bitmapFromRows({{Magenta, Red, Green, Magenta, Black, White, rgb(0x00FF00), Magenta},
                        {Red, Red, Red, Red, Red, Red, Red, Red}});
    const auto bmp = dir.file("strip.bmp");
    writeFile(bmp, encodeBmp24(strip));
    // The same strip as a PNG whose magenta is opaque, so only the key, not alpha, can make it
    // transparent.
    const auto keyedPng = png("strip.png", {{{255, 0, 255, 255},
                                             {255, 0, 0, 255},
                                             {0, 255, 0, 255},
                                             {255, 0, 255, 255},
                                             {0, 0, 0, 255},
                                             {255, 255, 255, 255},
                                             {0, 255, 0, 255},
                                             {255, 0, 255, 255}},
                                            std::vector<Rgba>(8, OpaqueRed)});
    // Magenta transparent; the green of (0, 255, 0) with it when keyed twice.
    const auto keyed = [](std::vector<std::string> words, const std::string& path,
                          const std::vector<std::string>& keys) {
        for (const auto& key : keys) words.insert(words.end(), {"--transparent-colour", key});
        words.push_back(path);
        return runWords(words);
    };
    for (const auto& path : {bmp, keyedPng}) {
        const auto clear = keyed({"direct", "--transparent-as", "clear"}, path, {"FF00FF"});
        EXPECT_EQ(clear.status, 0) << clear.err;
        // Row 0 then the start of row 1 on one Data line: each magenta becomes 0000, while black
        // stays 8000 and green 83E0.
        EXPECT_NE(clear.out.find("\nData 0000801F83E000008000FFFF83E00000801F"), std::string::npos)
            << clear.out;
        // The second key is given in lower case and still matches, turning green 0,255,0 into 0000
        // too.
        const auto two = keyed({"direct", "--transparent-as", "clear"}, path, {"FF00FF", "00ff00"});
        EXPECT_NE(two.out.find("\nData 0000801F000000008000FFFF00000000801F"), std::string::npos)
            << two.out;
        // With white as transparency the keyed pixels list as FFFF, the same word as the real
        // white pixel.
        const auto white = keyed({"direct", "--transparent-as", "white"}, path, {"FF00FF"});
        EXPECT_NE(white.out.find("\nData FFFF801F83E0FFFF8000FFFF83E0FFFF801F"), std::string::npos)
            << white.out;
        // Against a palette the keyed pixels take its transparent slot.
        writeFile(dir.file("k.gpl"),
                  "GIMP Palette\n0 0 0 clear\n248 0 0\n0 248 0\n0 0 0\n"
                  "248 248 248\n");
        const auto listed = keyed({"indexed", "--transparent-as", "clear", "--palette",
                                   dir.file("k.gpl"), "--nearest", "--quiet"},
                                  path, {"FF00FF"});
        EXPECT_NE(listed.out.find("Data 00010200030402000101010101010101\n"), std::string::npos)
            << listed.out;
    }
}

// Soft edges flattened onto a matte before anything else, by straight alpha.
TEST_F(SpritesTest, MatteBlendsSoftEdges) {
    const auto path = png("soft.png", {{{200, 100, 50, 128},
                                        {200, 100, 50, 255},
                                        {10, 20, 30, 1},
                                        {10, 20, 30, 0},
                                        {255, 255, 255, 254},
                                        {0, 0, 0, 127},
                                        {0, 0, 0, 200},
                                        {90, 180, 45, 64}}});
    // The matte 0040FF is red 0, green 0x40, blue 0xFF; pixels under --alpha-cut 64 go to white
    // instead of being blended.
    const auto exported = runWords({"export", "--matte", "0040FF", "--alpha-cut", "64",
                                    "--transparent-as", "white", path, "-o", dir.file("m.bmp")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    WorkingPicture flat;
    loadPicture(flat, dir.file("m.bmp"));
    // Each channel: round((c * a + m * (255 - a)) / 255), computed here directly.
    const auto over = [](std::uint32_t c, std::uint32_t a, std::uint32_t m) {
        return static_cast<std::uint32_t>(std::lround((c * a + m * (255.0 - a)) / 255.0));
    };
    // Packs red in the low byte, green in the next, blue above that, to match what readPixel
    // returns.
    const auto blend = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return static_cast<PixelColour>(over(r, a, 0x00) | over(g, a, 0x40) << 8 |
                                        over(b, a, 0xFF) << 16);
    };
    // Alpha 255 keeps its colour, alpha 1 and 0 fall under the cut and become white, and alpha 64
    // is not under the cut so it is blended.
    const PixelColour expected[] = {blend(200, 100, 50, 128),
                                    rgb(0xC86432),
                                    White,
                                    White,
                                    blend(255, 255, 255, 254),
                                    blend(0, 0, 0, 127),
                                    blend(0, 0, 0, 200),
                                    blend(90, 180, 45, 64)};
    for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(flat.readPixel(x, 0), expected[x]) << "x " << x;
}

TEST_F(SpritesTest, PaletteAndInfoOfASheet) {
    const auto sheet = png("sheet.png", sheetRows());
    const std::vector<std::string> tile = {"--transparent-as", "clear", "--tile",    "3x2",
                                           "--margin",         "1",     "--spacing", "1"};
    auto words = std::vector<std::string>{"palette"};
    words.insert(words.end(), tile.begin(), tile.end());
    words.push_back(sheet);
    // Slots follow cell order: red, green, blue and white of cells 0 to 3, the clear slot where
    // cell 4 is, then black of cell 5; 255 lists as 248, 255 with its low 3 bits cleared.
    const auto palette = runWords(words);
    EXPECT_EQ(palette.status, 0);
    // Cell after cell; the clear slot and the cells' colours, none of the
    // left-over red.
    EXPECT_EQ(
        palette.out,
        "GIMP Palette\nName: sheet\nColumns: 16\n#\n248   0   0\tslot 1\n  0 248   0\tslot 2\n"
        "  0   0 248\tslot 3\n248 248 248\tslot 4\n  0   0   0\tclear\n  0   0   0\tslot 6\n");
    EXPECT_EQ(palette.err, "quintarel: " + sheet + LeftOverNote);

    // The sheet's palette file numbers each cell, the clear slot included, and
    // each cell's listing holds the whole palette.
    writeFile(dir.file("sheet.gpl"), palette.out);
    words = {"indexed", "--palette", dir.file("sheet.gpl")};
    words.insert(words.end(), tile.begin(), tile.end());
    words.insert(words.end(), {"--pad", "--skip-empty", "--out-dir", dir.file("cells"), sheet});
    // Cells of the sheet are cut again, this time against the palette just written.
    EXPECT_EQ(runWords(words).status, 0);
    // Cell 5's black is slot 5 and its padding the clear slot 4, so each row is three 05 then five
    // 04, under all six palette words.
    EXPECT_EQ(readFile(dir.file("cells/sheet-5.txt")),
              "Rem BMP Size Data X,Y & No of color & Added No.\nData 8,2,6,0\nRem Pallet Data\n"
              "Data 801F83E0FC00FFFF00008000\nRem BMP Data\n"
              "Data 05050504040404040505050404040404\n");

    words = {"info"};
    words.insert(words.end(), tile.begin(), tile.end());
    words.insert(words.end(), {"--skip-empty", sheet});
    // With --skip-empty 5 of the 6 cells are listed, and all 5 differ even under flips, since each
    // is a different colour.
    EXPECT_EQ(runWords(words).out,
              sheet +
                  ": PNG picture 15 x 8\n"
                  "  alpha: 89 pixels under the cut (alpha under 1), 0 semi-transparent (1 to "
                  "254)\n  cells of 3 x 2: 3 x 2, 5 listed\n"
                  "  distinct tiles: 5 with --unique, with --flips h 5, with --flips v 5, with "
                  "--flips h,v 5\n"
                  "  banks of 16 colours (after --reduce 32768): 1 needed\n"
                  "  colours after --reduce:\n    none      5\n    32768     5\n"
                  "    4096      5\n    512       5\n    64        5\n"
                  "  Oklab error of --colours (after --reduce 32768; mean, 95th percentile):\n"
                  "    16        0.0000  0.0000\n    64        0.0000  0.0000\n"
                  "    256       0.0000  0.0000\n");
}

}  // namespace
}  // namespace quintarel::cli
