// Sheets listed as tile sets: each distinct tile once (--unique, --flips),
// the map of where each goes (--map), and decode --map rebuilding the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "bmp_writer.h"
#include "fixtures.h"
#include "picture_loader.h"
#include "png_builder.h"
#include "run_words.h"
#include "tile_map.h"
#include "tile_set.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// The shared runner runs command words with English messages, so every expected error text below
// is English. The Japanese check passes its language to the call instead.
const WordsRunner runWords{messages::Language::English};

// Each test gets a fresh temporary directory. The helpers write input pictures into it and run
// commands that must succeed.
class TileSetsTest : public ::testing::Test {
  protected:
    // Writes the picture as a 24-bit BMP under the given name in the temporary directory and
    // returns the path, ready to use as a command word. Reusing a name overwrites the earlier
    // file, which the per-cell listings in the first test rely on.
    std::string bmp(std::string_view name, const WorkingPicture& picture) {
        std::string path = dir.file(name);
        writeFile(path, encodeBmp24(picture));
        return path;
    }
    // Returns standard output. A non-zero status fails the test with the error text attached. The
    // check is non-fatal, so the test goes on with whatever output came back.
    std::string listing(const std::vector<std::string>& words) {
        const Outcome outcome = runWords(words);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out;
    }
    TempDir dir;
};

// 2 x 1 cells: AB BA AB CC / CC BA DE ED.
WorkingPicture pairsSheet() {
    // Matched against the cell listings of the first test, A is red, B green, C blue, D white and
    // E black. That gives a 4 x 2 map of 2 x 1 cells.
    return bitmapFromRows({{Red, Green, Green, Red, Red, Green, Blue, Blue},
                           {Blue, Blue, Green, Red, White, Black, Black, White}});
}

TEST_F(TileSetsTest, EachDistinctTileOnceInTheOrderOfFirstAppearance) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    // Lists one untiled 2 x 1 picture. Each case expects a tile listing equal to the listing of a
    // picture holding the same pixels, so its expected output is a concatenation of these.
    const auto cellListing = [&](PixelColour left, PixelColour right) {
        return listing({"direct", "--no-sprite", bmp("cell.bmp", bitmapFromRows({{left, right}}))});
    };
    const std::string ab = cellListing(Red, Green), ba = cellListing(Green, Red),
                      cc = cellListing(Blue, Blue), de = cellListing(White, Black),
                      ed = cellListing(Black, White);
    struct Case {
        std::vector<std::string> options;
        std::string tiles;
        std::string map;  // the map's cell data
    };
    // Each map cell is two hex digits: tile number, then flip. With --flips h, BA is tile 0 with
    // flip 1. The set shrinks to AB, CC and DE, so ED is written 21.
    const Case cases[] = {
        {{}, ab + ba + ab + cc + cc + ba + de + ed, "Data 0010203040506070\n"},
        {{"--unique"}, ab + ba + cc + de + ed, "Data 0010002020103040\n"},
        // A cell one row high is its own top-bottom mirror: placed unflipped.
        {{"--unique", "--flips", "v"}, ab + ba + cc + de + ed, "Data 0010002020103040\n"},
        {{"--unique", "--flips", "h"}, ab + cc + de, "Data 0001001010012021\n"},
        {{"--unique", "--flips", "h,v"}, ab + cc + de, "Data 0001001010012021\n"},
    };
    for (const Case& c : cases) {
        // The last option word is different in every case, so it labels each failure.
        SCOPED_TRACE(c.options.empty() ? "" : c.options.back());
        std::vector<std::string> words = {"direct", "--no-sprite", "--tile",
                                          "2x1",    "--map",       dir.file("pairs.map.txt")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.push_back(sheet);
        EXPECT_EQ(listing(words), c.tiles);
        // Every single-cell listing here is as long as ab's. Dividing the output length by it
        // therefore counts the tiles: 8 without --unique, 5 with it, 3 with h flips.
        const std::size_t count = c.tiles.size() / ab.size();
        // The header gives a 4 x 2 map of 2 x 1 cells and the tile count. Each case rewrites the
        // same map file.
        EXPECT_EQ(readFile(dir.file("pairs.map.txt")),
                  "Rem Map Size X,Y & Cell Size X,Y & No of tiles\nData 4,2,2,1," +
                      std::to_string(count) + "\nRem Map Data (Tile No. & Flip)\n" + c.map);
    }
}

TEST_F(TileSetsTest, TilesOfSeveralSheetsAreNumberedAcrossThem) {
    // The second sheet repeats the first's tiles mirrored, and adds one.
    const std::string first = bmp("a.bmp", bitmapFromRows({{Red, Green, Blue, Blue}}));
    const std::string second = bmp("b.bmp", bitmapFromRows({{Green, Red, White, Black}}));
    // With --map - and --out-dir, nothing goes to standard output. Each tile gets a file named
    // after the sheet that first shows it, plus its number across all sheets, and each sheet gets
    // its own map. RG and BB come from a, and GR is RG mirrored, so WK is the only new tile in b:
    // tile 2.
    EXPECT_EQ(listing({"direct", "--no-sprite", "--tile", "2x1", "--unique", "--flips", "h",
                       "--map", "-", "--out-dir", dir.file("o"), first, second}),
              "");
    // Five entries: three tile files and two maps.
    EXPECT_EQ(entriesIn(dir.file("o")), 5u);
    for (const char* name : {"a-0.txt", "a-1.txt", "b-2.txt", "a.map.txt", "b.map.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir.file("o") + "/" + name)) << name;
    const TileMap map = readTileMap(readFile(dir.file("o/b.map.txt")));
    // The count covers the whole set, not only the tiles this sheet uses.
    EXPECT_EQ(map.tileCount, 3);
    // In b, GR is tile 0 flipped left-right (flip 1) and WK is tile 2 unflipped.
    EXPECT_EQ(map.tiles, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(map.flips, (std::vector<std::uint8_t>{1, 0}));
}

TEST_F(TileSetsTest, CellsThatListAlikeAreOneTile) {
    // Apart below the 5 bits of a colour word, and in the 64-colour reduction.
    const std::string sheet =
        bmp("near.bmp", bitmapFromRows({{rgb(0xF80000), rgb(0xFC0000), rgb(0xE01010)}}));
    // Appends the tile options to the mode words and lists the sheet's 1 x 1 cells uniquely. It
    // returns the map's tile count, which is how many cells were told apart.
    const auto tiles = [&](std::vector<std::string> words) {
        words.insert(words.end(), {"--tile", "1x1", "--unique", "--map", dir.file("m.txt"), sheet});
        listing(words);
        return readTileMap(readFile(dir.file("m.txt"))).tileCount;
    };
    // The direct listing keeps the top five bits of a channel. F8 and FC share those bits, so the
    // first two cells list alike and only E01010 stands apart: 2 tiles.
    EXPECT_EQ(tiles({"direct", "--no-sprite"}), 2);
    // With no reduction, indexed listing compares exact colours, so all three cells differ.
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "none"}), 3);
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "64"}), 1);
    // Against a palette the cells are reduced as they are listed, after loading.
    const std::string palette = dir.file("p.gpl");
    // Builds a 64-colour palette from this same sheet. Listing against that palette must still
    // merge all three cells into one.
    listing({"palette", "--reduce", "64", sheet, "-o", palette});
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "64", "--palette", palette}), 1);
}

// An RGBA PNG of 16 x 16: 8 x 8 cells P, P mirrored left-right, nothing, P
// mirrored top-bottom.
std::vector<std::uint8_t> mirroredSheet() {
    // Sixteen-bit samples, four per pixel in RGBA order, filled row by row.
    std::vector<std::uint16_t> samples;
    // Pattern P is fully transparent wherever x + 2y is a multiple of 5; elsewhere it is an opaque
    // colour taken from the position. x and y stay below 8, so every channel stays within 0 to
    // 255: x 7 gives 210, and (x*y) % 7 * 36 peaks at 216.
    const auto pattern = [](int x, int y) -> std::array<std::uint16_t, 4> {
        if ((x + 2 * y) % 5 == 0) return {0, 0, 0, 0};
        return {static_cast<std::uint16_t>(x * 30), static_cast<std::uint16_t>(y * 30),
                static_cast<std::uint16_t>((x * y) % 7 * 36), 255};
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixels left at zero, including the whole bottom-left cell, are transparent.
            std::array<std::uint16_t, 4> p{0, 0, 0, 0};
            if (y < 8 && x < 8) p = pattern(x, y);
            // x from 8 to 15 reads P's columns 7 down to 0.
            if (y < 8 && x >= 8) p = pattern(15 - x, y);
            // y from 8 to 15 reads P's rows 7 down to 0, taking columns from x - 8.
            if (y >= 8 && x >= 8) p = pattern(x - 8, 15 - y);
            samples.insert(samples.end(), p.begin(), p.end());
        }
    // In the PNG standard, colour type 6 is truecolour with alpha, here at bit depth 8.
    return pngFile(pngPicture(6, 8, false, 16, 16, samples));
}

TEST_F(TileSetsTest, DecodeRebuildsTheSheetFromTilesAndMap) {
    const std::string sheet = dir.file("m.png");
    writeFile(sheet, mirroredSheet());
    // Each pass writes the listings and map with hex or with decimal numbers, and decode must read
    // both.
    for (const std::string_view numbers : {"--hex", "--decimal"}) {
        SCOPED_TRACE(numbers);
        // Transparent pixels list as clear, which is what lets the bottom-left cell count as empty
        // for --skip-empty.
        std::vector<std::string> common = {"--transparent-as", "clear"};
        if (numbers == "--decimal") common.emplace_back("--decimal");
        // The sheet listed whole and read back, as the rebuilt one must be.
        auto whole = common;
        whole.insert(whole.begin(), "indexed");
        whole.insert(whole.end(), {sheet, "-o", dir.file("whole.txt")});
        listing(whole);
        listing({"decode", "--transparent", "-o", dir.file("whole.png"), dir.file("whole.txt")});
        // Every tiled listing must decode to exactly these bytes.
        const std::string expected = readFile(dir.file("whole.png"));

        struct Case {
            std::vector<std::string> options;
            std::vector<std::int64_t> tiles;
            std::vector<std::uint8_t> flips;
        };
        // The cells are P, P mirrored left-right, empty, and P mirrored top-bottom. --skip-empty
        // gives cell 2 NoTile, and numbering goes on with 2. --unique alone merges nothing, since
        // the non-empty cells all differ unflipped. With h, the mirrored P becomes tile 0 with
        // flip 1. With h,v and no skipping, the empty cell is tile 1 and the last cell is tile 0
        // with flip 2.
        const Case cases[] = {
            {{}, {0, 1, 2, 3}, {0, 0, 0, 0}},
            {{"--skip-empty"}, {0, 1, TileMap::NoTile, 2}, {0, 0, 0, 0}},
            {{"--skip-empty", "--unique"}, {0, 1, TileMap::NoTile, 2}, {0, 0, 0, 0}},
            {{"--skip-empty", "--unique", "--flips", "h"},
             {0, 0, TileMap::NoTile, 1},
             {0, 1, 0, 0}},
            {{"--unique", "--flips", "h,v"}, {0, 0, 1, 0}, {0, 1, 0, 2}},
        };
        for (const Case& c : cases) {
            // The option counts are 0, 1, 2, 4 and 3, so each label is distinct.
            SCOPED_TRACE(c.options.size());
            auto words = common;
            words.insert(words.begin(), {"indexed", "--tile", "8x8"});
            words.insert(words.end(), c.options.begin(), c.options.end());
            // One file of every tile, and one file each.
            auto one = words;
            one.insert(one.end(),
                       {"--map", dir.file("one.map.txt"), "-o", dir.file("tiles.txt"), sheet});
            listing(one);
            // This map's tileCount also tells how many per-tile files the out-dir run below
            // writes.
            const TileMap map = readTileMap(readFile(dir.file("one.map.txt")));
            EXPECT_EQ(map.tiles, c.tiles);
            EXPECT_EQ(map.flips, c.flips);
            listing({"decode", "--transparent", "--map", dir.file("one.map.txt"), "-o",
                     dir.file("one.png"), dir.file("tiles.txt")});
            EXPECT_EQ(readFile(dir.file("one.png")), expected);

            // Clearing the directory means it holds only this case's tile files and map.
            std::filesystem::remove_all(dir.file("each"));
            auto each = words;
            each.insert(each.end(), {"--map", "-", "--out-dir", dir.file("each"), sheet});
            listing(each);
            std::vector<std::string> decode = {"decode", "--transparent",
                                               "--map",  dir.file("each/m.map.txt"),
                                               "-o",     dir.file("each.png")};
            // The tile files are passed in number order, m-0.txt upward, the order the map's tile
            // numbers count them in.
            for (std::int64_t tile = 0; tile < map.tileCount; ++tile)
                decode.push_back(dir.file("each/m-" + std::to_string(tile) + ".txt"));
            listing(decode);
            EXPECT_EQ(readFile(dir.file("each.png")), expected);
        }
    }
}

TEST_F(TileSetsTest, DecodeRebuildsEverySheetOfAMapFile) {
    // Two sheets of different sizes share one tile listing and one map file, which holds a map for
    // each sheet.
    const std::vector<std::string> sheets = {
        bmp("a.bmp", bitmapFromRows({{Red, Green, Blue, Blue}, {Green, Red, Red, Green}})),
        bmp("b.bmp", bitmapFromRows({{Blue, Blue, White, Black}}))};
    // The unique tiles are RG, BB and WK. GR, in a's second row, is RG mirrored.
    listing({"direct", "--no-sprite", "--tile", "2x1", "--unique", "--flips", "h", "--map",
             dir.file("m.txt"), "-o", dir.file("t.txt"), sheets[0], sheets[1]});
    EXPECT_EQ(readTileMaps(readFile(dir.file("m.txt"))).size(), 2u);
    // With several maps, decode writes out-0.bmp and out-1.bmp, named from the -o name, and no
    // out.bmp.
    listing({"decode", "--map", dir.file("m.txt"), "-o", dir.file("out.bmp"), dir.file("t.txt")});
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Each sheet listed and decoded whole is the reference its rebuilt picture must match byte
        // for byte.
        listing({"direct", "--no-sprite", sheets[i], "-o", dir.file("whole.txt")});
        listing({"decode", "-o", dir.file("whole.bmp"), dir.file("whole.txt")});
        EXPECT_EQ(readFile(dir.file("out-" + std::to_string(i) + ".bmp")),
                  readFile(dir.file("whole.bmp")));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
}

TEST_F(TileSetsTest, IdenticalFramesAreListedOnceWithAFrameMap) {
    const WorkingPicture a = bitmapFromRows({{Red, Green}, {Blue, Blue}});
    // f1 is a flipped, f2 repeats f0, and f3 is all red.
    const std::vector<std::string> frames = {
        bmp("f0.bmp", a), bmp("f1.bmp", flipped(a, 1)), bmp("f2.bmp", a),
        bmp("f3.bmp", bitmapFromRows({{Red, Red}, {Red, Red}}))};
    // Without --tile, --unique treats each whole picture as one frame-sized tile. The map then
    // lays the frames out as a row of cells.
    const auto words = [&](std::vector<std::string> options) {
        std::vector<std::string> all = {"direct",          "--no-sprite", "--unique",       "--map",
                                        dir.file("m.txt"), "-o",          dir.file("t.txt")};
        all.insert(all.end(), options.begin(), options.end());
        all.insert(all.end(), frames.begin(), frames.end());
        return all;
    };
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> listed;  // the frames listed, as tiles
        std::string cells;
    };
    // Without flips, f0 and f2 share tile 0 and f1 is new. With h, f1 becomes tile 0 with flip 1
    // and the red frame is tile 1. Both headers give a 4 x 1 map of 2 x 2 cells.
    const Case cases[] = {
        {{}, {frames[0], frames[1], frames[3]}, "Data 00100020\n"},
        {{"--flips", "h"}, {frames[0], frames[3]}, "Data 00010010\n"},
    };
    for (const Case& c : cases) {
        listing(words(c.options));
        std::string tiles;
        for (const std::string& frame : c.listed)
            tiles += listing({"direct", "--no-sprite", frame});
        EXPECT_EQ(readFile(dir.file("t.txt")), tiles);
        EXPECT_EQ(readFile(dir.file("m.txt")),
                  "Rem Map Size X,Y & Cell Size X,Y & No of tiles\nData 4,1,2,2," +
                      std::to_string(c.listed.size()) + "\nRem Map Data (Tile No. & Flip)\n" +
                      c.cells);
    }
    // The frame map and its tiles make the frames again, side by side.
    listing({"decode", "--map", dir.file("m.txt"), "-o", dir.file("strip.bmp"), dir.file("t.txt")});
    WorkingPicture strip;
    loadPicture(strip, dir.file("strip.bmp"));
    // Four frames of 2 pixels each make a strip 8 wide.
    ASSERT_EQ(strip.width(), 8);
    // Spot checks. x 2 and 3 hold frame 1, frame 0 mirrored, so they match x 1 and x 0. x 4 starts
    // frame 2, a copy of frame 0. x 6 is the red frame, matching frame 0's red top-left pixel.
    for (const auto& [x, y, fromX] : {std::tuple{2, 0, 1}, {3, 0, 0}, {4, 1, 0}, {6, 0, 0}})
        EXPECT_EQ(strip.readPixel(x, y), strip.readPixel(fromX, y)) << x;
    // A picture of another size is not a frame of the set.
    const std::string big = bmp("big.bmp", bitmapFromRows({{Red, Red, Red}}));
    const Outcome outcome =
        runWords({"direct", "--no-sprite", "--unique", "-o", dir.file("u.txt"), frames[0], big});
    // A size mismatch fails with status 1, not the status 2 of the usage errors below.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: " + big + ": a picture of 3 x 1, not the first picture's 2 x 2\n");
}

TEST_F(TileSetsTest, DecodeRefusesTilesThatDoNotFitTheMap) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    // The map holds 5 tiles of 2 x 1. small.txt holds the same sheet cut into 1 x 1 tiles.
    listing({"direct", "--no-sprite", "--tile", "2x1", "--unique", "--map", dir.file("m.txt"), "-o",
             dir.file("t.txt"), sheet});
    listing({"direct", "--no-sprite", "--tile", "1x1", "-o", dir.file("small.txt"), sheet});
    // Runs decode with the given listings, expects status 1 and no output picture, and returns the
    // error text.
    const auto failure = [&](const std::vector<std::string>& tiles) {
        std::vector<std::string> words = {"decode", "--map", dir.file("m.txt"), "-o",
                                          dir.file("out.bmp")};
        words.insert(words.end(), tiles.begin(), tiles.end());
        const Outcome outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
        return outcome.err;
    };
    // Two copies of the listing give 10 tiles against the map's 5.
    EXPECT_EQ(failure({dir.file("t.txt"), dir.file("t.txt")}),
              "quintarel: " + dir.file("m.txt") + ": the map has 5 tiles, the listings 10\n");
    EXPECT_EQ(failure({dir.file("small.txt")}),
              "quintarel: " + dir.file("small.txt") + ": tile 0 is 1 x 1, the map's cells 2 x 1\n");
    // The map file given as a listing fails to parse: its second line is the map's size line, not
    // a listing's four-field size line.
    EXPECT_EQ(failure({dir.file("t.txt"), dir.file("m.txt")}),
              "quintarel: " + dir.file("m.txt") +
                  ": line 2: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\"\n");
}

TEST_F(TileSetsTest, ATileThatCannotBeListedLeavesNoMap) {
    // The second cell has more than 256 colours.
    WorkingPicture sheet = noiseBitmap(64, 16);
    // Painting the left 32 columns red makes cell 0 listable, so the failure comes from cell 1,
    // after one tile is already done.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) sheet.pixelData()[y * 64 + x] = Red;
    const std::string path = bmp("noisy.bmp", sheet);
    const Outcome outcome = runWords({"indexed", "--tile", "32x16", "--unique", "--map",
                                      dir.file("m.txt"), "-o", dir.file("t.txt"), path});
    EXPECT_EQ(outcome.status, 1);
    // rfind from position 0 checks only that the error starts with this text.
    EXPECT_EQ(outcome.err.rfind("quintarel: " + path + ", cell 1: more than 256 colours", 0), 0u)
        << outcome.err;
    // When any tile fails, neither output file is written, not even partly.
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.txt")));
}

TEST_F(TileSetsTest, InfoCountsTheTilesOfEachSetting) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    const std::string tiles =
        "  distinct tiles: 5 with --unique, with --flips h 3, with --flips v 5, with --flips h,v "
        "3\n";
    // The 8 cells follow the first test: 5 unique, 3 with h, 5 with v because one-row cells mirror
    // onto themselves, and 3 with both.
    EXPECT_NE(listing({"info", "--tile", "2x1", sheet}).find("8 listed\n" + tiles),
              std::string::npos);
    // A column of the mirrored sheet: P, then P upside down.
    const std::string mirrored = dir.file("m.png");
    writeFile(mirrored, mirroredSheet());
    // --skip-empty leaves 3 cells. h merges the left-right mirror into P and v merges the
    // top-bottom one, so each gives 2; with both, only P remains.
    EXPECT_NE(
        listing({"info", "--transparent-as", "clear", "--tile", "8x8", "--skip-empty", mirrored})
            .find("3 listed\n  distinct tiles: 3 with --unique, with --flips h 2, with "
                  "--flips v 2, with --flips h,v 1\n"),
        std::string::npos);
    // The same counts in Japanese messages. Comparing the not-found test with false checks that
    // the line is found.
    EXPECT_EQ(runWords({"info", "--tile", "2x1", sheet}, messages::Language::Japanese)
                      .out.find("  異なるタイル: --unique で 5, --flips h で 3, --flips v で 5, "
                                "--flips h,v で 3\n") == std::string::npos,
              false);
}

TEST_F(TileSetsTest, UsageErrors) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    struct Case {
        std::vector<std::string> words;
        std::string_view error;
    };
    // Usage errors return status 2. Each case checks only that the message contains the expected
    // part.
    const Case cases[] = {
        {{"direct", "--map", "m.txt", sheet}, "--map goes with --tile or --unique"},
        {{"indexed", "--tile", "8x1", "--flips", "h", sheet}, "--flips goes with --unique"},
        {{"indexed", "--tile", "8x1", "--unique", "--flips", "x", sheet},
         "--flips takes h, v or h,v, not 'x'"},
        {{"indexed", "--tile", "8x1", "--map", "-", sheet}, "--map - goes with --out-dir"},
        {{"direct", "--tile", "8x1", "--map", "a.txt", "-o", "a.txt", sheet},
         "--map and -o cannot name one file"},
        {{"decode", "--map", "m.txt"}, "decode --map needs the tiles' listings"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
}

// 2 x 1 cells: RG GB WK RR, which two banks of three colours hold.
WorkingPicture banksSheet() {
    // The cells are RG, GB, WK and RR. Red, green and blue fill one bank of three; white and black
    // need another.
    return bitmapFromRows({{Red, Green, Green, Blue, White, Black, Red, Red}});
}

TEST_F(TileSetsTest, BanksGiveEachTileItsSubPalette) {
    const std::string sheet = bmp("banks.bmp", banksSheet());
    // Two banks of three colours for 2 x 1 tiles.
    listing({"indexed", "--no-sprite", "--tile", "2x1", "--banks", "2x3", "--map",
             dir.file("m.txt"), "-o", dir.file("t.txt"), sheet});
    // Black and white share no colour with the rest: a bank of their own,
    // the first since its set comes first. Each tile is numbered within its bank.
    const std::string head = "Rem BMP Size Data X,Y & No of color & Added No.\n";
    // Each tile's listing carries its bank's colours as its palette: three colour words for the
    // red, green and blue bank, two for the white and black one. Pixel data indexes into that
    // palette, so RR is 0000 and WK's two pixels are indices 01 and 00.
    EXPECT_EQ(
        readFile(dir.file("t.txt")),
        head + "Data 2,1,3,0\nRem Pallet Data\nData 001F03E07C00\nRem BMP Data\nData 0001\n" +
            head + "Data 2,1,3,0\nRem Pallet Data\nData 001F03E07C00\nRem BMP Data\nData 0102\n" +
            head + "Data 2,1,2,0\nRem Pallet Data\nData 00007FFF\nRem BMP Data\nData 0100\n" +
            head + "Data 2,1,3,0\nRem Pallet Data\nData 001F03E07C00\nRem BMP Data\nData 0000\n");
    // The header gives a 4 x 1 map, 2 x 1 cells, 4 tiles and 2 banks of 3 colours. The bank data
    // is six colour words, three per bank. Each cell is three digits (tile, flip, bank), so WK is
    // tile 2 in bank 0 and the other cells use bank 1.
    EXPECT_EQ(readFile(dir.file("m.txt")),
              "Rem Map Size X,Y & Cell Size X,Y & No of tiles & No of banks & Colours per bank\n"
              "Data 4,1,2,1,4,2,3\nRem Bank Data\nData 00007FFF0000001F03E07C00\n"
              "Rem Map Data (Tile No. & Flip & Bank)\nData 001101200301\n");
    // The same cells in another order make the same banks.
    const std::string reversed =
        bmp("reversed.bmp", bitmapFromRows({{Red, Red, White, Black, Green, Blue, Red, Green}}));
    // Listing the cells in reverse order must yield the same bank words.
    listing({"indexed", "--no-sprite", "--tile", "2x1", "--banks", "2x3", "--map",
             dir.file("r.txt"), "-o", dir.file("rt.txt"), reversed});
    EXPECT_EQ(readTileMap(readFile(dir.file("r.txt"))).bankWords,
              readTileMap(readFile(dir.file("m.txt"))).bankWords);
    // And the tiles and map make the sheet again.
    listing({"indexed", "--no-sprite", sheet, "-o", dir.file("whole.txt")});
    listing({"decode", "-o", dir.file("whole.bmp"), dir.file("whole.txt")});
    listing({"decode", "--map", dir.file("m.txt"), "-o", dir.file("again.bmp"), dir.file("t.txt")});
    EXPECT_EQ(readFile(dir.file("again.bmp")), readFile(dir.file("whole.bmp")));
}

TEST_F(TileSetsTest, TilesThatDoNotFitTheBanksFailWithTheCellAndItsColours) {
    const std::string sheet = bmp("banks.bmp", banksSheet());
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Each case expects status 1 and the exact error, naming the cell, its position and its
    // colours. With banks of 1, a two-colour cell cannot fit at all, which gives a different
    // message from a cell that fits in none of the banks.
    const Case cases[] = {
        {{"indexed", "--no-sprite", "--tile", "2x1", "--banks", "1x3", "--unique"},
         sheet + ", cell 0: the cell at column 0, row 0 (x 0, y 0) has 2 colours, which fit in "
                 "none of 1 banks of 3 colours\n  colours: #F80000 #00F800\n"},
        {{"indexed", "--no-sprite", "--tile", "2x1", "--banks", "4x1", "--margin", "0"},
         sheet + ", cell 0: the cell at column 0, row 0 (x 0, y 0) has 2 colours, more than a "
                 "bank of 1 holds\n  colours: #F80000 #00F800\n"},
        {{"palette", "--tile", "2x1", "--banks", "1x3"},
         sheet + ", cell 0: the cell at column 0, row 0 (x 0, y 0) has 2 colours, which fit in "
                 "none of 1 banks of 3 colours\n  colours: #F80000 #00F800\n"},
    };
    for (const Case& c : cases) {
        auto words = c.words;
        // Palette mode writes a GIMP palette instead of a map and tile listing. Any output left
        // from a case would fail the file checks.
        if (words.front() == "palette")
            words.insert(words.end(), {"-o", dir.file("t.gpl"), sheet});
        else
            words.insert(words.end(), {"--map", dir.file("m.txt"), "-o", dir.file("t.txt"), sheet});
        const Outcome outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quintarel: " + c.error);
        EXPECT_FALSE(std::filesystem::exists(dir.file("m.txt")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("t.txt")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("t.gpl")));
    }
    // A transparent pixel takes slot 0 of every bank: a cell of three opaque
    // colours no longer fits a bank of three.
    std::vector<PixelColour> row(16, White);
    std::fill(row.begin(), row.begin() + 8, Red);
    row[1] = Green;
    row[2] = Blue;
    const std::string clear = bmp("clear.bmp", bitmapFromRows({row}));
    const Outcome outcome =
        runWords({"indexed", "--transparent-as", "clear", "--transparent-colour", "FFFFFF",
                  "--tile", "8x1", "--banks", "4x3", clear});
    EXPECT_EQ(outcome.err,
              "quintarel: " + clear +
                  ", cell 0: the cell at column 0, row 0 (x 0, y 0) has 3 "
                  "colours, more than a bank of 3 holds (slot 0 of each is the transparent one)\n"
                  "  colours: #F80000 #00F800 #0000F8\n");
}

TEST_F(TileSetsTest, PaletteAndInfoOfBanks) {
    const std::string sheet = bmp("banks.bmp", banksSheet());
    // Three banks of three: two filled, the third black.
    EXPECT_EQ(listing({"palette", "--tile", "2x1", "--banks", "3x3", sheet}),
              "GIMP Palette\nName: banks\nColumns: 16\n#\n"
              "  0   0   0\tslot 1\n248 248 248\tslot 2\n  0   0   0\tslot 3\n"
              "248   0   0\tslot 4\n  0 248   0\tslot 5\n  0   0 248\tslot 6\n"
              "  0   0   0\tslot 7\n  0   0   0\tslot 8\n  0   0   0\tslot 9\n");
    // Without --banks, info reports banks of 16 colours.
    EXPECT_NE(listing({"info", "--tile", "2x1", sheet})
                  .find("  banks of 16 colours (after --reduce 32768): 1 needed\n"),
              std::string::npos);
    EXPECT_NE(listing({"info", "--tile", "2x1", "--banks", "8x3", sheet})
                  .find("  banks of 3 colours (after --reduce 32768): 2 needed\n"),
              std::string::npos);
    // Cells of two colours that share none: a bank of two each, past the count's end.
    std::vector<PixelColour> pairs;
    // Colour i puts i % 32 in the top five bits of red and i / 32 in the top five bits of green.
    // All 514 colours therefore stay distinct at five bits a channel. Each 2 x 1 cell holds two
    // colours no other cell shares, so 257 banks would be needed.
    for (std::uint32_t i = 0; i < 2 * 257; ++i)
        pairs.push_back(rgb((i % 32) << 19 | (i / 32) << 11));
    const std::string many = bmp("many.bmp", bitmapFromRows({pairs}));
    EXPECT_NE(listing({"info", "--tile", "2x1", "--banks", "1x2", many})
                  .find("  banks of 2 colours (after --reduce 32768): more than 256 needed\n"),
              std::string::npos);
    // A bank of one colour cannot hold any of the sheet's two-colour cells.
    EXPECT_NE(
        listing({"info", "--tile", "2x1", "--banks", "8x1", sheet})
            .find("  banks of 1 colours (after --reduce 32768): none holds a cell of 2 colours\n"),
        std::string::npos);
}

TEST_F(TileSetsTest, BankUsageErrors) {
    const std::string sheet = bmp("banks.bmp", banksSheet());
    struct Case {
        std::vector<std::string> words;
        std::string_view error;
    };
    // Both counts must be 1 to 256, and a bare number without NxC is refused. The direct case
    // checks only that --banks is named.
    const Case cases[] = {
        {{"indexed", "--banks", "2x3", sheet}, "--banks goes with --tile"},
        {{"indexed", "--tile", "2x1", "--banks", "0x3", sheet},
         "--banks takes NxC (1 to 256 banks of 1 to 256 colours), not '0x3'"},
        {{"indexed", "--tile", "2x1", "--banks", "16", sheet},
         "--banks takes NxC (1 to 256 banks of 1 to 256 colours), not '16'"},
        {{"indexed", "--no-sprite", "--tile", "2x1", "--banks", "2x3", "--palette", "p.gpl", sheet},
         "--banks does not go with --palette"},
        {{"indexed", "--no-sprite", "--tile", "2x1", "--banks", "2x3", "--colours", "4", sheet},
         "--banks does not go with --colours"},
        {{"palette", "--tile", "2x1", "--banks", "2x3", "--own-palette", sheet},
         "--banks does not go with --own-palette"},
        {{"direct", "--tile", "2x1", "--banks", "2x3", sheet}, "--banks"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace quintarel::cli
