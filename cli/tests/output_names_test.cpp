// One check of output names for every command: the extensions each can
// write (any case), links that lead nowhere, links between the outputs of a
// batch, and an export over its own input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "bmp_writer.h"
#include "fixtures.h"
#include "png_writer.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// Every run in this file uses English messages, so each expected text below is the English one.
const WordsRunner runWords{messages::Language::English};

class OutputNamesTest : public ::testing::Test {
  protected:
    // The constructor body runs after both members are initialised, so picture already names a
    // path inside dir when the 8-by-2 noise bitmap is written there.
    OutputNamesTest() { writeFile(picture, encodeBmp24(noiseBitmap(8, 2))); }
    TempDir dir;
    // This works only because dir is declared first: members are initialised in declaration order,
    // so swapping the two lines would call dir.file on a TempDir not yet made.
    const std::string picture = dir.file("pic.bmp");
};

// Each input named below does not exist, so if the input were opened before the output name was
// checked, the error would be a missing file rather than the usage message expected here.
TEST_F(OutputNamesTest, AnExtensionTheCommandCannotWriteIsAUsageErrorBeforeAnythingIsRead) {
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    // The picture named is not there: a usage error comes before any reading.
    const Case cases[] = {
        {{"export", "missing.bmp", "-o", "x.jpg"},
         "cannot write x.jpg: export writes only .bmp, .png"},
        {{"export", "missing.bmp", "-o", "x"}, "cannot write x: export writes only .bmp, .png"},
        {{"decode", "missing.txt", "-o", "x.jpg"},
         "cannot write x.jpg: decode writes only .bmp, .png"},
        {{"palette", "missing.bmp", "-o", "x.txt"},
         "cannot write x.txt: palette writes only .gpl, .pal, .hex"},
    };
    // Status 2 marks a usage error, and its message carries the help hint; the command word is
    // streamed so a failure shows which case broke.
    for (const auto& c : cases) {
        const auto outcome = runWords(c.words);
        EXPECT_EQ(outcome.status, 2) << c.words[0];
        EXPECT_EQ(outcome.err, "quintarel: " + c.err + " (see quintarel --help)\n") << c.words[0];
    }
    // The folder still holds one entry, the fixture's pic.bmp, so no case left an output or any
    // other file behind.
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// Each written file is checked by its first bytes rather than by its name, so a mixed-case name
// that picked the wrong writer would fail here even if the run ended 0.
TEST_F(OutputNamesTest, EveryExtensionIsTakenInAnyCase) {
    ASSERT_EQ(runWords({"export", picture, "-o", dir.file("x.PNG")}).status, 0);
    EXPECT_TRUE(readFile(dir.file("x.PNG")).starts_with("\x89PNG"));
    ASSERT_EQ(runWords({"export", picture, "-o", dir.file("x.Bmp")}).status, 0);
    EXPECT_TRUE(readFile(dir.file("x.Bmp")).starts_with("BM"));
    ASSERT_EQ(runWords({"palette", picture, "-o", dir.file("x.GPL")}).status, 0);
    EXPECT_TRUE(readFile(dir.file("x.GPL")).starts_with("GIMP Palette"));
    ASSERT_EQ(runWords({"direct", picture, "-o", dir.file("x.RTF")}).status, 0);
    EXPECT_TRUE(readFile(dir.file("x.RTF")).starts_with("{\\rtf"));
    ASSERT_EQ(runWords({"decode", dir.file("x.RTF"), "-o", dir.file("y.PNG")}).status, 0);
    EXPECT_TRUE(readFile(dir.file("y.PNG")).starts_with("\x89PNG"));
}

// Every command refuses an output that is a symbolic link to a missing file: the run ends 1, and
// the link is neither replaced nor followed.
TEST_F(OutputNamesTest, ADanglingLinkIsRefusedAndStays) {
#if defined(_WIN32)
    // GTEST_SKIP returns from the test body, so nothing below runs on Windows.
    GTEST_SKIP() << "symbolic links need a right Windows users seldom have (and Wine lacks)";
#endif
    std::filesystem::create_symlink("nowhere/x", dir.file("link.txt"));
    std::filesystem::create_symlink("gone.bmp", dir.file("link.bmp"));
    std::filesystem::create_symlink("gone.gpl", dir.file("link.gpl"));
    const std::vector<std::string> runs[] = {
        {"direct", picture, "-o", dir.file("link.txt")},
        {"indexed", picture, "-o", dir.file("link.txt")},
        {"export", picture, "-o", dir.file("link.bmp")},
        {"palette", picture, "-o", dir.file("link.gpl")},
    };
    for (const auto& words : runs) {
        // The output is always the last word of each run, and the message names it twice.
        const std::string& output = words.back();
        const auto outcome = runWords(words);
        EXPECT_EQ(outcome.status, 1) << words[0];
        EXPECT_EQ(outcome.err, "quintarel: " + output + ": the output " + output +
                                   " is a symbolic link to a file that does not exist\n");
        EXPECT_TRUE(std::filesystem::is_symlink(output)) << words[0];
    }
    const auto listing = dir.file("listing.txt");
    // A real listing is made first, so the decode below has a readable input and can fail only
    // because of its output.
    ASSERT_EQ(runWords({"direct", picture, "-o", listing}).status, 0);
    std::filesystem::create_symlink("gone.bmp", dir.file("decoded.bmp"));
    EXPECT_EQ(runWords({"decode", listing, "-o", dir.file("decoded.bmp")}).status, 1);
    // Neither target came into being, so the refusal wrote nothing through any link.
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

TEST_F(OutputNamesTest, ExportNeverWritesOverItsOwnInput) {
    const std::string png = dir.file("s.png");
    writeFile(png, encodePng(noiseBitmap(4, 4)));
    const std::string original = readFile(png);
    // A hard link is another name for the same file, so comparing names alone would let hard.png
    // through; the refusal must compare the files the names reach.
    std::filesystem::create_hard_link(png, dir.file("hard.png"));
    for (const auto* output : {"s.png", "hard.png"}) {
        const auto outcome = runWords({"export", png, "--reduce", "64", "-o", dir.file(output)});
        // The message names the input png in both runs and the output as it was given, s.png or
        // hard.png.
        EXPECT_EQ(outcome.status, 1) << output;
        EXPECT_EQ(outcome.err, "quintarel: " + png + ": the output " + dir.file(output) +
                                   " is the same file as an input\n");
    }
    // The bytes are the same after both runs, so each refusal came before anything was written.
    EXPECT_EQ(readFile(png), original);
}

// Outputs are compared by the file they reach, as inputs are: the second
// picture whose listing would land on the first one's file is refused,
// in order and spread over threads alike.
TEST_F(OutputNamesTest, BatchOutputsLinkedToOneFileAreRefusedAsEqualNames) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a right Windows users seldom have (and Wine lacks)";
#endif
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    std::filesystem::create_directories(dir.file("c"));
    writeFile(dir.file("a/x.bmp"), encodeBmp24(noiseBitmap(8, 1, 1)));
    writeFile(dir.file("b/y.bmp"), encodeBmp24(noiseBitmap(8, 1, 2)));
    writeFile(dir.file("c/z.bmp"), encodeBmp24(noiseBitmap(8, 1, 3)));
    const std::string out = dir.file("out");
    std::filesystem::create_directories(out);
    writeFile(out + "/x.txt", "old");
    // y.txt reaches the file x.txt names, so b/y.bmp's listing would land on a/x.bmp's.
    std::filesystem::create_symlink("x.txt", out + "/y.txt");
    for (int run = 0; run < 3; ++run) {
        // Writing x.txt gives it a new file: z.txt is linked to it again.
        std::filesystem::remove(out + "/z.txt");
        std::filesystem::create_hard_link(out + "/x.txt", out + "/z.txt");
        const auto outcome = runWords({"direct", "--out-dir", out, dir.file("a/x.bmp"),
                                       dir.file("b/y.bmp"), dir.file("c/z.bmp")});
        // a/x.bmp is written and the other two are refused, so the run ends 1; the messages come
        // in the order the pictures were given, and each names a/x.bmp as the owner of the file.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quintarel: " + dir.file("b/y.bmp") + ": would overwrite " + out +
                                   "/y.txt (written for " + dir.file("a/x.bmp") +
                                   ")\nquintarel: " + dir.file("c/z.bmp") + ": would overwrite " +
                                   out + "/z.txt (written for " + dir.file("a/x.bmp") + ")\n");
        // y.txt still reads as x.txt and is still a link, so the refused picture did not replace
        // it with a file of its own.
        EXPECT_EQ(readFile(out + "/y.txt"), readFile(out + "/x.txt"));
        EXPECT_TRUE(std::filesystem::is_symlink(out + "/y.txt"));
    }
}

// A symbolic link to another output of the batch (a file of one name) is
// that output, in either order.
TEST_F(OutputNamesTest, ALinkToAnotherOutputIsThatOutput) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a right Windows users seldom have (and Wine lacks)";
#endif
    writeFile(dir.file("x.bmp"), encodeBmp24(noiseBitmap(8, 1, 1)));
    writeFile(dir.file("y.bmp"), encodeBmp24(noiseBitmap(8, 1, 2)));
    const std::string out = dir.file("out");
    std::filesystem::create_directories(out);
    writeFile(out + "/x.txt", "old");
    std::filesystem::create_symlink("x.txt", out + "/y.txt");
    // Whichever picture comes second is refused, and the message names that picture's own output
    // name: y.txt when x runs first, x.txt when y runs first.
    for (const auto& [first, second] : {std::pair{"x", "y"}, std::pair{"y", "x"}}) {
        const auto outcome =
            runWords({"direct", "--out-dir", out, dir.file(std::string(first) + ".bmp"),
                      dir.file(std::string(second) + ".bmp")});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quintarel: " + dir.file(std::string(second) + ".bmp") +
                                   ": would overwrite " + out + "/" + second +
                                   ".txt (written for " + dir.file(std::string(first) + ".bmp") +
                                   ")\n");
        // In both orders y.txt is still a symbolic link after the run.
        EXPECT_TRUE(std::filesystem::is_symlink(out + "/y.txt"));
    }
}

// --out-dir and its missing parents are created only once some picture's listing is about to be
// written.
TEST_F(OutputNamesTest, TheOutputFolderIsMadeOnlyWhenAFileIsWritten) {
    const std::string narrow = dir.file("narrow.bmp");
    // At 12 pixels wide this picture is refused by both listing commands, so any run that names it
    // ends 1.
    writeFile(narrow, encodeBmp24(noiseBitmap(12, 1)));
    for (const auto* command : {"direct", "indexed"}) {
        const auto outcome =
            runWords({command, "--out-dir", dir.file("made/listings"), narrow, narrow + "x.bmp"});
        EXPECT_EQ(outcome.status, 1) << command;
        EXPECT_FALSE(std::filesystem::exists(dir.file("made"))) << command;
    }
    // pic.bmp succeeds, so made/listings is created for pic.txt even though the narrow picture
    // still makes the run end 1.
    EXPECT_EQ(runWords({"direct", "--out-dir", dir.file("made/listings"), narrow, picture}).status,
              1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("made/listings/pic.txt")));
}

// A picture whose file cannot be written fails alone, with its own message
// in its place: the others of the batch are written and the run ends 1.
TEST_F(OutputNamesTest, AnOutputThatCannotBeWrittenFailsOnlyItsPicture) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need a right Windows users seldom have (and Wine lacks)";
#endif
    std::filesystem::create_directory(dir.file("sub"));
    // b.bmp sits in sub, so with --keep-folders its listing goes to out/sub/b.txt, which two of
    // the cases spoil.
    for (const char* name : {"a.bmp", "sub/b.bmp", "c.bmp"})
        writeFile(dir.file(name), encodeBmp24(noiseBitmap(8, 2, 7)));
    const std::string out = dir.file("out");
    struct Case {
        const char* what;
        void (*spoil)(const std::string& out);
        std::size_t bad;    // the picture that fails
        std::string error;  // its message, after "quintarel: PICTURE: "
    };
    // Each case spoils one output name; bad is that picture's index in names and shown.
    const Case cases[] = {
        {"a link to nothing",
         [](const std::string& o) { std::filesystem::create_symlink("gone.txt", o + "/a.txt"); }, 0,
         "the output " + out + "/a.txt is a symbolic link to a file that does not exist\n"},
        {"a link to nothing, kept folders",
         [](const std::string& o) {
             // sub is made first so that the dangling link sits exactly where --keep-folders puts
             // b's listing.
             std::filesystem::create_directory(o + "/sub");
             std::filesystem::create_symlink("nowhere/x", o + "/sub/b.txt");
         },
         1, "the output " + out + "/sub/b.txt is a symbolic link to a file that does not exist\n"},
        {"a folder",
         [](const std::string& o) { std::filesystem::create_directories(o + "/c.txt"); }, 2,
         "cannot create file " + out + "/c.txt"},
        {"a file where its folder goes",
         [](const std::string& o) { writeFile(o + "/sub", "not a folder"); }, 1,
         "cannot create file " + out + "/sub/b.txt"},
    };
    const std::string names[] = {"a.txt", "sub/b.txt", "c.txt"};
    for (const auto& c : cases) {
        for (const auto* command : {"direct", "indexed"}) {
            // The folder is rebuilt before each command, so a run sees only its case's spoiling
            // and none of the previous run's outputs.
            std::filesystem::remove_all(out);
            std::filesystem::create_directory(out);
            c.spoil(out);
            std::vector<std::string> words = {command, "--keep-folders", "--out-dir", out};
            // Run from the test's folder, so that the kept folder is "sub".
            const auto before = std::filesystem::current_path();
            // The working folder is changed for the whole process, so it is put back right after
            // the run, before anything else depends on it.
            std::filesystem::current_path(dir.path());
            words.insert(words.end(), {"a.bmp", "sub/b.bmp", "c.bmp"});
            const auto outcome = runWords(words);
            std::filesystem::current_path(before);
            EXPECT_EQ(outcome.status, 1) << c.what << ", " << command;
            const std::string shown[] = {"a.bmp", "sub/b.bmp", "c.bmp"};
            // The reason a file cannot be made may follow the file's name.
            EXPECT_TRUE(outcome.err.starts_with("quintarel: " + shown[c.bad] + ": " + c.error))
                << c.what << ", " << command << ": " << outcome.err;
            // One line of errors: only the spoiled picture reports, and the other two stay silent.
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << c.what;
            // Every other picture's output is a regular file, so one failed write did not stop the
            // rest of the batch.
            for (std::size_t i = 0; i < 3; ++i) {
                if (i == c.bad) continue;
                EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + names[i]))
                    << c.what << ", " << command << ": " << names[i];
            }
        }
    }
}

// Said once, before any picture is read, however many there are.
TEST_F(OutputNamesTest, AnAddendThatIsNoIntegerIsAUsageError) {
    // Letters, a trailing space, a run of digits the option refuses, and an empty word;
    // missing.bmp would add a second error if any picture were read before the check, yet err
    // holds only the usage line and out stays empty.
    for (const std::string addend : {"abc", "7 ", "99999999999", ""}) {
        const auto outcome = runWords({"indexed", "--addend", addend, picture, "missing.bmp"});
        EXPECT_EQ(outcome.status, 2) << addend;
        EXPECT_EQ(outcome.err, "quintarel: --addend takes an integer, not '" + addend +
                                   "' (see quintarel --help)\n");
        EXPECT_EQ(outcome.out, "");
    }
    // A leading $ is accepted, so the option is not parsed as plain decimal digits alone.
    EXPECT_EQ(runWords({"indexed", "--addend", "$10", picture}).status, 0);
}

}  // namespace
}  // namespace quintarel::cli
