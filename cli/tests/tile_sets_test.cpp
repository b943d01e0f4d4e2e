// Sheets listed as tile sets: each distinct tile once (--unique, --flips),
// the map of where each goes (--map), and decode --map rebuilding the sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_writer.h"
#include "fixtures.h"
#include "png_builder.h"
#include "run_words.h"
#include "tile_map.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

const WordsRunner runWords{messages::Language::English};

class TileSetsTest : public ::testing::Test {
  protected:
    std::string bmp(std::string_view name, const WorkingPicture& picture) {
        std::string path = dir.file(name);
        writeFile(path, encodeBmp24(picture));
        return path;
    }
    std::string listing(const std::vector<std::string>& words) {
        const Outcome outcome = runWords(words);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out;
    }
    TempDir dir;
};

// 2 x 1 cells: AB BA AB CC / CC BA DE ED.
WorkingPicture pairsSheet() {
    return bitmapFromRows({{Red, Green, Green, Red, Red, Green, Blue, Blue},
                           {Blue, Blue, Green, Red, White, Black, Black, White}});
}

TEST_F(TileSetsTest, EachDistinctTileOnceInTheOrderOfFirstAppearance) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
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
    const Case cases[] = {
        {{}, ab + ba + ab + cc + cc + ba + de + ed, "Data 0010203040506070\n"},
        {{"--unique"}, ab + ba + cc + de + ed, "Data 0010002020103040\n"},
        // A cell one row high is its own top-bottom mirror: placed unflipped.
        {{"--unique", "--flips", "v"}, ab + ba + cc + de + ed, "Data 0010002020103040\n"},
        {{"--unique", "--flips", "h"}, ab + cc + de, "Data 0001001010012021\n"},
        {{"--unique", "--flips", "h,v"}, ab + cc + de, "Data 0001001010012021\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "" : c.options.back());
        std::vector<std::string> words = {"direct", "--no-sprite", "--tile",
                                          "2x1",    "--map",       dir.file("pairs.map.txt")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.push_back(sheet);
        EXPECT_EQ(listing(words), c.tiles);
        const std::size_t count = c.tiles.size() / ab.size();
        EXPECT_EQ(readFile(dir.file("pairs.map.txt")),
                  "Rem Map Size X,Y & Cell Size X,Y & No of tiles\nData 4,2,2,1," +
                      std::to_string(count) + "\nRem Map Data (Tile No. & Flip)\n" + c.map);
    }
}

TEST_F(TileSetsTest, TilesOfSeveralSheetsAreNumberedAcrossThem) {
    // The second sheet repeats the first's tiles mirrored, and adds one.
    const std::string first = bmp("a.bmp", bitmapFromRows({{Red, Green, Blue, Blue}}));
    const std::string second = bmp("b.bmp", bitmapFromRows({{Green, Red, White, Black}}));
    EXPECT_EQ(listing({"direct", "--no-sprite", "--tile", "2x1", "--unique", "--flips", "h",
                       "--map", "-", "--out-dir", dir.file("o"), first, second}),
              "");
    EXPECT_EQ(entriesIn(dir.file("o")), 5u);
    for (const char* name : {"a-0.txt", "a-1.txt", "b-2.txt", "a.map.txt", "b.map.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir.file("o") + "/" + name)) << name;
    const TileMap map = readTileMap(readFile(dir.file("o/b.map.txt")));
    EXPECT_EQ(map.tileCount, 3);
    EXPECT_EQ(map.tiles, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(map.flips, (std::vector<std::uint8_t>{1, 0}));
}

TEST_F(TileSetsTest, CellsThatListAlikeAreOneTile) {
    // Apart below the 5 bits of a colour word, and in the 64-colour reduction.
    const std::string sheet =
        bmp("near.bmp", bitmapFromRows({{rgb(0xF80000), rgb(0xFC0000), rgb(0xE01010)}}));
    const auto tiles = [&](std::vector<std::string> words) {
        words.insert(words.end(), {"--tile", "1x1", "--unique", "--map", dir.file("m.txt"), sheet});
        listing(words);
        return readTileMap(readFile(dir.file("m.txt"))).tileCount;
    };
    EXPECT_EQ(tiles({"direct", "--no-sprite"}), 2);
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "none"}), 3);
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "64"}), 1);
    // Against a palette the cells are reduced as they are listed, after loading.
    const std::string palette = dir.file("p.gpl");
    listing({"palette", "--reduce", "64", sheet, "-o", palette});
    EXPECT_EQ(tiles({"indexed", "--no-sprite", "--reduce", "64", "--palette", palette}), 1);
}

// An RGBA PNG of 16 x 16: 8 x 8 cells P, P mirrored left-right, nothing, P
// mirrored top-bottom.
std::vector<std::uint8_t> mirroredSheet() {
    std::vector<std::uint16_t> samples;
    const auto pattern = [](int x, int y) -> std::array<std::uint16_t, 4> {
        if ((x + 2 * y) % 5 == 0) return {0, 0, 0, 0};
        return {static_cast<std::uint16_t>(x * 30), static_cast<std::uint16_t>(y * 30),
                static_cast<std::uint16_t>((x * y) % 7 * 36), 255};
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::array<std::uint16_t, 4> p{0, 0, 0, 0};
            if (y < 8 && x < 8) p = pattern(x, y);
            if (y < 8 && x >= 8) p = pattern(15 - x, y);
            if (y >= 8 && x >= 8) p = pattern(x - 8, 15 - y);
            samples.insert(samples.end(), p.begin(), p.end());
        }
    return pngFile(pngPicture(6, 8, false, 16, 16, samples));
}

TEST_F(TileSetsTest, DecodeRebuildsTheSheetFromTilesAndMap) {
    const std::string sheet = dir.file("m.png");
    writeFile(sheet, mirroredSheet());
    for (const std::string_view numbers : {"--hex", "--decimal"}) {
        SCOPED_TRACE(numbers);
        std::vector<std::string> common = {"--transparent-as", "clear"};
        if (numbers == "--decimal") common.emplace_back("--decimal");
        // The sheet listed whole and read back, as the rebuilt one must be.
        auto whole = common;
        whole.insert(whole.begin(), "indexed");
        whole.insert(whole.end(), {sheet, "-o", dir.file("whole.txt")});
        listing(whole);
        listing({"decode", "--transparent", "-o", dir.file("whole.png"), dir.file("whole.txt")});
        const std::string expected = readFile(dir.file("whole.png"));

        struct Case {
            std::vector<std::string> options;
            std::vector<std::int64_t> tiles;
            std::vector<std::uint8_t> flips;
        };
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
            SCOPED_TRACE(c.options.size());
            auto words = common;
            words.insert(words.begin(), {"indexed", "--tile", "8x8"});
            words.insert(words.end(), c.options.begin(), c.options.end());
            // One file of every tile, and one file each.
            auto one = words;
            one.insert(one.end(),
                       {"--map", dir.file("one.map.txt"), "-o", dir.file("tiles.txt"), sheet});
            listing(one);
            const TileMap map = readTileMap(readFile(dir.file("one.map.txt")));
            EXPECT_EQ(map.tiles, c.tiles);
            EXPECT_EQ(map.flips, c.flips);
            listing({"decode", "--transparent", "--map", dir.file("one.map.txt"), "-o",
                     dir.file("one.png"), dir.file("tiles.txt")});
            EXPECT_EQ(readFile(dir.file("one.png")), expected);

            std::filesystem::remove_all(dir.file("each"));
            auto each = words;
            each.insert(each.end(), {"--map", "-", "--out-dir", dir.file("each"), sheet});
            listing(each);
            std::vector<std::string> decode = {"decode", "--transparent",
                                               "--map",  dir.file("each/m.map.txt"),
                                               "-o",     dir.file("each.png")};
            for (std::int64_t tile = 0; tile < map.tileCount; ++tile)
                decode.push_back(dir.file("each/m-" + std::to_string(tile) + ".txt"));
            listing(decode);
            EXPECT_EQ(readFile(dir.file("each.png")), expected);
        }
    }
}

TEST_F(TileSetsTest, DecodeRefusesTilesThatDoNotFitTheMap) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    listing({"direct", "--no-sprite", "--tile", "2x1", "--unique", "--map", dir.file("m.txt"), "-o",
             dir.file("t.txt"), sheet});
    listing({"direct", "--no-sprite", "--tile", "1x1", "-o", dir.file("small.txt"), sheet});
    const auto failure = [&](const std::vector<std::string>& tiles) {
        std::vector<std::string> words = {"decode", "--map", dir.file("m.txt"), "-o",
                                          dir.file("out.bmp")};
        words.insert(words.end(), tiles.begin(), tiles.end());
        const Outcome outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
        return outcome.err;
    };
    EXPECT_EQ(failure({dir.file("t.txt"), dir.file("t.txt")}),
              "quintarel: " + dir.file("m.txt") + ": the map has 5 tiles, the listings 10\n");
    EXPECT_EQ(failure({dir.file("small.txt")}),
              "quintarel: " + dir.file("small.txt") + ": tile 0 is 1 x 1, the map's cells 2 x 1\n");
    EXPECT_EQ(failure({dir.file("t.txt"), dir.file("m.txt")}),
              "quintarel: " + dir.file("m.txt") +
                  ": line 2: not a size line \"Data WIDTH,HEIGHT,COUNT,ADDEND\"\n");
}

TEST_F(TileSetsTest, ATileThatCannotBeListedLeavesNoMap) {
    // The second cell has more than 256 colours.
    WorkingPicture sheet = noiseBitmap(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) sheet.pixelData()[y * 64 + x] = Red;
    const std::string path = bmp("noisy.bmp", sheet);
    const Outcome outcome = runWords({"indexed", "--tile", "32x16", "--unique", "--map",
                                      dir.file("m.txt"), "-o", dir.file("t.txt"), path});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.rfind("quintarel: " + path + ", cell 1: more than 256 colours", 0), 0u)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.txt")));
}

TEST_F(TileSetsTest, InfoCountsTheTilesOfEachSetting) {
    const std::string sheet = bmp("pairs.bmp", pairsSheet());
    const std::string tiles =
        "  distinct tiles: 5 with --unique, with --flips h 3, with --flips v 5, with --flips h,v "
        "3\n";
    EXPECT_NE(listing({"info", "--tile", "2x1", sheet}).find("8 listed\n" + tiles),
              std::string::npos);
    // A column of the mirrored sheet: P, then P upside down.
    const std::string mirrored = dir.file("m.png");
    writeFile(mirrored, mirroredSheet());
    EXPECT_NE(
        listing({"info", "--transparent-as", "clear", "--tile", "8x8", "--skip-empty", mirrored})
            .find("3 listed\n  distinct tiles: 3 with --unique, with --flips h 2, with "
                  "--flips v 2, with --flips h,v 1\n"),
        std::string::npos);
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
    const Case cases[] = {
        {{"direct", "--unique", sheet}, "--unique goes with --tile"},
        {{"direct", "--map", "m.txt", sheet}, "--map goes with --tile"},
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

}  // namespace
}  // namespace quintarel::cli
