// An animation's frames listed as pictures of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_test.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// English messages make the error strings below predictable.
const WordsRunner inEnglish{messages::Language::English};

// Five frames on a 6 x 4 screen, and the frames ImageMagick composes of it.
std::string fixture(const std::string& name) {
    return std::string(QUINTAREL_GIF_FIXTURES) + "/" + name;
}

class FramesTest : public CommandsTest {
  protected:
    // The base fixture and the animation member are set up before this body runs, so the path is
    // ready. Copying under the name walk.gif makes every output name start with walk.
    FramesTest() { std::filesystem::copy_file(fixture("global-table.gif"), animation); }
    // The listing ImageMagick's frame `index` gives, transparent pixels white.
    std::string frameListing(int index) {
        const auto outcome = inEnglish({"direct", "--no-sprite", "--transparent-as", "white",
                                        fixture("global-table-" + std::to_string(index) + ".pam")});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out;
    }
    const std::string animation = dir.file("walk.gif");
    const std::vector<std::string> words = {"direct", "--no-sprite", "--transparent-as", "white"};
};

TEST_F(FramesTest, EachFrameIsListedAsAPictureOfItsOwn) {
    auto toFolder = words;
    // With --out-dir, each frame goes to walk-N.txt, counting from 0.
    toFolder.insert(toFolder.end(), {"--out-dir", dir.file("o"), animation});
    const auto outcome = inEnglish(toFolder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(entriesIn(dir.file("o")), 5u);
    std::string all;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(readFile(dir.file("o/walk-" + std::to_string(frame) + ".txt")),
                  frameListing(frame))
            << frame;
        all += frameListing(frame);
    }
    auto inOrder = words;
    inOrder.push_back(animation);
    // Without an output, all frames go to standard output one after another, in order.
    EXPECT_EQ(inEnglish(inOrder).out, all);
}

TEST_F(FramesTest, FrameTakesOneOrARange) {
    auto some = words;
    // A range includes both ends, so 1-2 writes two files.
    some.insert(some.end(), {"--frame", "1-2", "--out-dir", dir.file("some"), animation});
    EXPECT_EQ(inEnglish(some).status, 0);
    EXPECT_EQ(entriesIn(dir.file("some")), 2u);
    EXPECT_EQ(readFile(dir.file("some/walk-2.txt")), frameListing(2));
    auto one = words;
    one.insert(one.end(), {"--frame", "4", animation});
    EXPECT_EQ(inEnglish(one).out, frameListing(4));
    auto beyond = words;
    // The frames are numbered 0 to 4, so 7-9 selects none and the command fails with status 1.
    beyond.insert(beyond.end(), {"--frame", "7-9", animation});
    const auto outcome = inEnglish(beyond);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: " + animation + ": no frame in the --frame range (the picture has 5)\n");
    for (const std::string bad : {"x", "2-1", "-1", "1-"})
        EXPECT_EQ(inEnglish({"direct", "--frame", bad, animation}).err,
                  "quintarel: --frame takes N or N-M, each 0 or more, not '" + bad +
                      "' (see quintarel --help)\n")
            << bad;
}

TEST_F(FramesTest, ExportWritesOneFrame) {
    const auto outcome = inEnglish({"export", "--transparent-as", "white", "--frame", "3",
                                    animation, "-o", dir.file("three.png")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(inEnglish({"direct", "--no-sprite", dir.file("three.png")}).out, frameListing(3));
    // Frame 5 is past the last frame; the failure writes no file.
    EXPECT_EQ(inEnglish({"export", "--frame", "5", animation, "-o", dir.file("five.png")}).err,
              "quintarel: " + animation + ": no frame in the --frame range (the picture has 5)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("five.png")));
}

TEST_F(FramesTest, ExportWritesEveryFrameToNamesOrAFolder) {
    // %d in the -o name becomes each frame's index.
    const auto named =
        inEnglish({"export", "--transparent-as", "white", animation, "-o", dir.file("f-%d.png")});
    EXPECT_EQ(named.status, 0) << named.err;
    // An -o ending in / names a folder, and each frame takes the animation's name plus its index.
    const auto folder =
        inEnglish({"export", "--transparent-as", "white", animation, "-o", dir.file("all/")});
    EXPECT_EQ(folder.status, 0) << folder.err;
    EXPECT_EQ(entriesIn(dir.file("all")), 5u);
    for (int frame = 0; frame < 5; ++frame) {
        const std::string index = std::to_string(frame);
        for (const std::string& file :
             {dir.file("f-" + index + ".png"), dir.file("all/walk-" + index + ".png")})
            EXPECT_EQ(inEnglish({"direct", "--no-sprite", file}).out, frameListing(frame)) << file;
    }
    // --frame picks one of them; a still picture is frame 0.
    EXPECT_EQ(inEnglish({"export", "--frame", "2", animation, "-o", dir.file("one-%d.png")}).status,
              0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("one-2.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("one-0.png")));
    EXPECT_EQ(inEnglish({"export", dir.file("f-1.png"), "-o", dir.file("still-%d.bmp")}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("still-0.bmp")));
}

TEST_F(FramesTest, TileCutsEveryFrameOrOneAsASheet) {
    // Each frame's cells as the frame's own picture cut gives them.
    const auto cellsOf = [&](int frame) {
        const auto outcome =
            inEnglish({"direct", "--no-sprite", "--transparent-as", "white", "--tile", "3x2",
                       fixture("global-table-" + std::to_string(frame) + ".pam")});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out;
    };
    auto all = words;
    // A 3x2 tile on the 6 x 4 screen gives 2 × 2 = 4 cells per frame, and the 5 frames give 20
    // files named walk-FRAME-CELL.txt.
    all.insert(all.end(), {"--tile", "3x2", "--out-dir", dir.file("cells"), animation});
    const auto outcome = inEnglish(all);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(entriesIn(dir.file("cells")), 20u);
    for (int frame = 0; frame < 5; ++frame) {
        std::string cells;
        for (int cell = 0; cell < 4; ++cell)
            cells += readFile(dir.file("cells/walk-" + std::to_string(frame) + "-" +
                                       std::to_string(cell) + ".txt"));
        EXPECT_EQ(cells, cellsOf(frame)) << frame;
    }
    auto one = words;
    one.insert(one.end(), {"--tile", "3x2", "--frame", "3", animation});
    // With --frame, only that frame's cells go to standard output.
    EXPECT_EQ(inEnglish(one).out, cellsOf(3));
}

TEST_F(FramesTest, AnAnimatedPngIsListedFrameByFrameAsApngdisExtractsIt) {
    const std::string apng = dir.file("spin.png");
    // The animated PNG's reference frames are the PAM files beside it in the fixture folder.
    std::filesystem::copy_file(std::string(QUINTAREL_APNG_FIXTURES) + "/palette.png", apng);
    auto toFolder = words;
    toFolder.insert(toFolder.end(), {"--out-dir", dir.file("o"), apng});
    const auto outcome = inEnglish(toFolder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(entriesIn(dir.file("o")), 5u);
    for (int frame = 0; frame < 5; ++frame) {
        const std::string pam =
            std::string(QUINTAREL_APNG_FIXTURES) + "/palette-" + std::to_string(frame) + ".pam";
        EXPECT_EQ(readFile(dir.file("o/spin-" + std::to_string(frame) + ".txt")),
                  inEnglish({"direct", "--no-sprite", "--transparent-as", "white", pam}).out)
            << frame;
    }
    EXPECT_NE(
        inEnglish({"info", apng}).out.find("  frames: 5, shown for (ms): 200 200 200 200 200\n"),
        std::string::npos);
}

TEST_F(FramesTest, InfoGivesTheFramesAndTheirDelays) {
    const auto outcome = inEnglish({"info", animation});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("  frames: 5, shown for (ms): 100 200 300 400 500\n"),
              std::string::npos)
        << outcome.out;
}

TEST_F(FramesTest, AHostileAnimationFailsAloneInItsBatch) {
    // Ten thousand one-pixel frames: refused by the survey, before any listing.
    std::string many("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
    // Each appended block adds one more frame of fixed bytes, for 10000 in all.
    for (int i = 0; i < 10000; ++i)
        many += std::string(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    writeFile(dir.file("many.gif"), many + ";");
    auto batch = words;
    // The refused animation comes first, yet the batch still lists the next input.
    batch.insert(batch.end(), {"--out-dir", dir.file("b"), dir.file("many.gif"), animation});
    const auto outcome = inEnglish(batch);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "quintarel: " + dir.file("many.gif") + ": the animation has more than 4096 frames\n");
    // Only the good animation's five files are written, and the batch exits with 1.
    EXPECT_EQ(entriesIn(dir.file("b")), 5u);
}

}  // namespace
}  // namespace quintarel::cli
