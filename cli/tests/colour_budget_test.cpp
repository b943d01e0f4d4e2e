// --colours, --dither and --reduce auto through the commands.
#include "colour_budget.h"

#include <gtest/gtest.h>

#include <set>

#include "command_test.h"
#include "picture_input.h"
#include "png_builder.h"

namespace quintarel::cli {
namespace {

using testing::rgb;

// The words of a listing's second line: "Data WIDTH,HEIGHT,COLOURS,ADDEND".
std::string sizeLine(const std::string& listing) {
    // Takes the text between the first and second newlines: for "Rem\nData 32,16,16,0\n…", `first`
    // is 3 and the length is the second newline's index minus 4.
    const auto first = listing.find('\n');
    return listing.substr(first + 1, listing.find('\n', first + 1) - first - 1);
}

// A 32 x 16 picture of `colours` greens and reds on the grid, the first
// column transparent when `clear`.
std::vector<std::uint8_t> manyColours(int colours, bool clear) {
    // Four 16-bit channels per pixel, with pixel i taking colour i % colours. Red is (c % 32) * 8
    // and green is (c / 32) * 8, so c = 299 gives red 88 and green 72. Every c below 1024 is
    // therefore a distinct colour on multiples of 8.
    std::vector<std::uint16_t> samples;
    for (int i = 0; i < 32 * 16; ++i) {
        const int c = i % colours;
        // The picture is 32 wide, so i % 32 == 0 is the first pixel of each row, which is the
        // first column.
        const bool isClear = clear && i % 32 == 0;
        samples.insert(samples.end(), {static_cast<std::uint16_t>((c % 32) * 8),
                                       static_cast<std::uint16_t>((c / 32) * 8), 64,
                                       static_cast<std::uint16_t>(isClear ? 0 : 255)});
    }
    return testing::pngFile(testing::pngPicture(6, 8, false, 32, 16, samples));
}

// Each test writes its pictures into the fixture's `dir`, and `png` returns the path that the
// commands are given.
class ColourBudgetTest : public CommandsTest {
  protected:
    std::string png(std::string_view name, const std::vector<std::uint8_t>& bytes) {
        auto path = dir.file(name);
        testing::writeFile(path, bytes);
        return path;
    }
};

// A budget below the picture's count gives exactly that many colours. A picture already within its
// budget lists byte for byte as with no budget, even with diffusion asked for.
TEST_F(ColourBudgetTest, IndexedListsAtMostNAndAPictureThatFitsAsBefore) {
    const auto many = png("many.png", manyColours(300, false));
    const auto r = runWords({"indexed", "--colours", "16", many});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLine(r.out), "Data 32,16,16,0");
    EXPECT_EQ(r.err, "");

    const auto few = png("few.png", manyColours(40, false));
    const auto plain = runWords({"indexed", few});
    for (const char* n : {"40", "256"})
        EXPECT_EQ(runWords({"indexed", "--colours", n, "--dither", "diffusion", few}).out,
                  plain.out);
    // A budget of 1 still lists, with one colour.
    EXPECT_EQ(sizeLine(runWords({"indexed", "--colours", "1", few}).out), "Data 32,16,1,0");
}

// Without a budget, 400 colours and the transparent slot overflow the table, and the picture fails
// with status 1.
TEST_F(ColourBudgetTest, TheTransparentSlotIsNotCountedAndLeavesRoomInTheTable) {
    const auto many = png("many.png", manyColours(400, true));
    EXPECT_EQ(runWords({"indexed", "--transparent-as", "clear", many}).status, 1);
    // 255 colours and the transparent slot fill the table.
    const auto r = runWords({"indexed", "--transparent-as", "clear", "--colours", "256", many});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLine(r.out), "Data 32,16,256,0");
    const auto sixteen =
        runWords({"indexed", "--transparent-as", "clear", "--colours", "16", many});
    // With --colours 16, the transparent slot is listed beside the 16 chosen colours, making 17.
    EXPECT_EQ(sizeLine(sixteen.out), "Data 32,16,17,0");
    EXPECT_NE(sixteen.out.find("0000"), std::string::npos);
}

// The palette's four colours keep their slots at the front, and the budget's other six are chosen
// from the picture.
TEST_F(ColourBudgetTest, APalettesSlotsComeFirstInOrderThenTheChosen) {
    const auto many = png("many.png", manyColours(300, false));
    const auto from = picture("from.bmp", EightByOne);  // white, red, blue, black
    const auto r = runWords({"indexed", "--palette", from, "--colours", "10", many});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sizeLine(r.out), "Data 32,16,10,0");
    const auto table = r.out.find("Rem Pallet Data\nData ");
    ASSERT_NE(table, std::string::npos);
    // "Rem Pallet Data\nData " is 21 characters long, so the 16 characters after it are the first
    // four words of the table, in the palette file's order.
    EXPECT_EQ(r.out.substr(table + 21, 16), "FFFF801FFC008000");
    // No room beside the palette: every pixel becomes one of its colours.
    const auto full = runWords({"indexed", "--palette", from, "--colours", "2", many});
    ASSERT_EQ(full.status, 0) << full.err;
    // A budget of 2 is smaller than the palette, yet the count stays at the palette's 4.
    EXPECT_EQ(sizeLine(full.out), "Data 32,16,4,0");
}

// The palette command shares one 12-colour budget over both pictures.
TEST_F(ColourBudgetTest, OnePaletteForTheWholeSetAndEveryFrameListsAgainstIt) {
    const auto one = png("one.png", manyColours(300, false));
    const auto two = picture("two.bmp", EightByTwo);
    const auto gpl = dir.file("set.gpl");
    const auto r = runWords({"palette", "--colours", "12", one, two, "-o", gpl});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto text = testing::readFile(gpl);
    // 16 newlines are expected: 4 lines outside the colours and one per colour. Each input must
    // then list with --nearest against that file without failing.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 12);
    for (const auto& frame : {one, two}) {
        const auto listed = runWords({"indexed", "--palette", gpl, "--nearest", frame});
        EXPECT_EQ(listed.status, 0) << listed.err;
    }
    // A set that fits is the palette it always gave.
    EXPECT_EQ(runWords({"palette", "--colours", "4", two}).out, runWords({"palette", two}).out);
}

// --reduce auto is checked against the explicit step it reports. A picture that fits at the first
// step lists as with no reduction.
TEST_F(ColourBudgetTest, ReduceAutoTakesTheFirstStepThatFitsAndSaysWhich) {
    // 300 colours on the 5-bit grid: 32768 keeps them all; 4096 halves each channel's levels.
    const auto many = png("many.png", manyColours(300, false));
    const auto r = runWords({"indexed", "--reduce", "auto", many}, messages::Language::English);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, runWords({"indexed", "--reduce", "4096", many}).out);
    EXPECT_EQ(r.err, "quintarel: " + many + ": note: --reduce auto took 4096\n");
    const auto few = picture("few.bmp", EightByOne);
    const auto kept = runWords({"indexed", "--reduce", "auto", "--quiet", few});
    EXPECT_EQ(kept.out, runWords({"indexed", few}).out);
    // 80 colours at 4096, 24 at 512.
    const auto within = runWords({"indexed", "--reduce", "auto", "--colours", "79", many},
                                 messages::Language::English);
    // With --colours 79, the 80 colours left at 4096 are over budget, so auto goes on to 512,
    // where 24 remain.
    EXPECT_EQ(within.err, "quintarel: " + many + ": note: --reduce auto took 512\n");
}

// Six pictures of 200 to 400 colours are listed together into DIR/NAME.txt. For each dither mode,
// each file must equal the same picture listed on its own. A batch can run on several threads, so
// this checks that the result depends on the picture alone.
TEST_F(ColourBudgetTest, TheSameBytesAloneOrInABatchSpreadOverThreads) {
    const char* const names[] = {"p0", "p1", "p2", "p3", "p4", "p5"};
    std::vector<std::string> pictures;
    pictures.reserve(6);
    for (int i = 0; i < 6; ++i)
        pictures.push_back(png(std::string(names[i]) + ".png", manyColours(200 + 40 * i, true)));
    for (const char* dither : {"none", "ordered", "diffusion"}) {
        const auto out = dir.file(std::string("out-") + dither);
        std::vector<std::string> words{"indexed", "--transparent-as", "clear", "--colours",
                                       "24",      "--dither",         dither,  "--out-dir",
                                       out};
        words.insert(words.end(), pictures.begin(), pictures.end());
        ASSERT_EQ(runWords(words).status, 0);
        for (int i = 0; i < 6; ++i) {
            const auto alone =
                runWords({"indexed", "--transparent-as", "clear", "--colours", "24", "--dither",
                          dither, pictures[static_cast<std::size_t>(i)]});
            // The failing dither mode and index are streamed after the check, so a mismatch names
            // them.
            EXPECT_EQ(testing::readFile(out + "/" + names[i] + ".txt"), alone.out) << dither << i;
        }
    }
}

TEST_F(ColourBudgetTest, ExportWritesThePictureInItsNColours) {
    const auto many = png("many.png", manyColours(300, true));
    const auto out = dir.file("out.png");
    ASSERT_EQ(runWords({"export", "--transparent-as", "clear", "--colours", "8", "--dither",
                        "ordered", many, "-o", out})
                  .status,
              0);
    // The transparent first column is written as export writes it, black.
    const WorkingPicture written = loadAnyPicture(out, TransparentAs::Stored);
    // Column 0 is skipped: it was transparent, and export writes it black, which would add a
    // colour outside the budget.
    std::set<PixelColour> colours;
    for (std::int32_t y = 0; y < written.height(); ++y)
        for (std::int32_t x = 1; x < written.width(); ++x) colours.insert(written.readPixel(x, y));
    EXPECT_LE(colours.size(), 8u);
    // At most the 8 budgeted colours may be written, and the test accepts 6 or more.
    EXPECT_GE(colours.size(), 6u);
}

// Each case is checked against exit status 2 and the exact message, with the help hint appended.
TEST_F(ColourBudgetTest, UsageErrors) {
    const struct {
        std::vector<std::string> words;
        std::string err;
    } cases[] = {
        {{"indexed", "--colours", "0", "a.bmp"}, "--colours takes a number from 1 to 256, not '0'"},
        {{"export", "--colours", "257", "a.bmp", "-o", "b.bmp"},
         "--colours takes a number from 1 to 256, not '257'"},
        {{"indexed", "--colours", "8", "--dither", "random", "a.bmp"},
         "--dither takes none, ordered or diffusion, not 'random'"},
        {{"indexed", "--dither", "ordered", "a.bmp"}, "--dither goes with --colours"},
        {{"palette", "--reduce", "auto", "--reduce", "64", "a.bmp"},
         "--reduce auto does not go with other --reduce steps"},
        {{"palette", "--dither", "ordered", "a.bmp"}, "unknown option '--dither'"},
        {{"indexed", "--reduce", "8", "a.bmp"},
         "--reduce takes 32768, 4096, 512, 64, auto or none, not '8'"},
    };
    // English is asked for so that the messages match the expected text.
    for (const auto& c : cases) {
        const auto r = runWords(c.words, messages::Language::English);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quintarel: " + c.err + " (see quintarel --help)\n");
    }
}

}  // namespace
}  // namespace quintarel::cli
