// The program itself: exit statuses, the standard streams, the locale's language.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "command_test.h"
#include "fixtures.h"
#include "png_writer.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// The real program: exit statuses and the streams they use.
TEST_F(CommandsTest, TheProgramItself) {
    // The eight-by-one fixture, saved as a BMP file, is the input for the successful run.
    const auto path = picture("sprite.bmp", EightByOne);
    // Runs the built program through the shell with LC_ALL forcing Japanese, sending each stream
    // to its own file so the whole output can be compared after the run.
    const auto shell = [&](const std::string& arguments) {
        const std::string command = "LC_ALL=ja_JP.UTF-8 " + std::string(QUINTAREL_CLI_PATH) + " " +
                                    arguments + " >" + dir.file("stdout") + " 2>" +
                                    dir.file("stderr");
        // std::system returns a wait status rather than the exit code, so WEXITSTATUS takes the
        // code out of it.
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    // Single quotes keep the path one shell word even if the temporary directory's name holds
    // spaces.
    const auto ok = shell("direct '" + path + "'");
    EXPECT_EQ(ok.status, 0);
    // A direct listing gives a size line and then one data line; by default the words are
    // hexadecimal.
    EXPECT_EQ(ok.out, "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n");
    // A missing PICTURE is a usage error: status 2, an empty standard output, and a pointer to the
    // help on standard error.
    const auto usage = shell("direct");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("quintarel --help"), std::string::npos);
    // a.tif is never written, and the message names its extension; a refused picture gives status
    // 1 and a message in the locale's language.
    const auto failed = shell("direct '" + dir.file("a.tif") + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "quintarel: " + dir.file("a.tif") + ": 拡張子 .tif の画像形式は処理できません\n");
}

// Standard input as PICTURE, standard output as "-o -".
TEST_F(CommandsTest, StandardStreams) {
    const auto bmp = picture("sprite.bmp", EightByOne);
    writeFile(dir.file("sprite.png"), encodePng(EightByOne));
    writeFile(dir.file("junk"), "JFIF and so on");
    // Feeds the named file on standard input; LC_ALL=C keeps the messages in English.
    const auto shell = [&](const std::string& arguments, const std::string& input) {
        const std::string command = "LC_ALL=C " + std::string(QUINTAREL_CLI_PATH) + " " +
                                    arguments + " <'" + input + "' >" + dir.file("stdout") + " 2>" +
                                    dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    // The BMP and PNG fixtures hold the same picture, so both must give the same listing even
    // though standard input gives no file name to judge by.
    const std::string listing = "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000\n";
    for (const auto& input : {bmp, dir.file("sprite.png")}) {
        const auto outcome = shell("direct -o - -", input);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, listing);
    }
    // Reading a picture from standard input must list exactly what naming the file does.
    EXPECT_EQ(shell("indexed -", bmp).out, runWords({"indexed", bmp}).out);
    // Content that is neither format fails with status 1, and the message names the input "-".
    const auto junk = shell("direct -", dir.file("junk"));
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err, "quintarel: -: unknown kind of picture (not BMP, PNG, GIF or Netpbm)\n");
    // A BMP or PNG on standard output, read back from standard input.
    EXPECT_EQ(shell("export " + bmp + " -o -", bmp).out, readFile(bmp));
    // Round trip: a PNG exported to standard output is saved to a file, then fed back and decoded
    // to the original listing.
    writeFile(dir.file("piped.png"), shell("export - -o - ", dir.file("sprite.png")).out);
    EXPECT_EQ(shell("direct -", dir.file("piped.png")).out, listing);
    // "-o -" means standard output, so no file called "-" may appear in the working directory.
    EXPECT_FALSE(std::filesystem::exists("-"));
    const auto palette = shell("palette - -o -", bmp);
    // rfind(…, 0) == 0 tests for a prefix; the palette takes "-" as its name.
    EXPECT_EQ(palette.out.rfind("GIMP Palette\nName: -\n", 0), 0u);
}

// The locale chooses the language of messages, usage errors and help.
TEST_F(CommandsTest, TheProgramSpeaksTheLocalesLanguage) {
    const auto missing = dir.file("missing.bmp");
    // env -u removes the locale variables inherited from the test run, so only those given in
    // environment decide the language.
    const auto shell = [&](const std::string& environment, const std::string& arguments) {
        const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " " +
                                    std::string(QUINTAREL_CLI_PATH) + " " + arguments + " >" +
                                    dir.file("stdout") + " 2>" + dir.file("stderr");
        const int raw = std::system(command.c_str());
        return Outcome{WEXITSTATUS(raw), readFile(dir.file("stdout")),
                       readFile(dir.file("stderr"))};
    };
    const auto japanese = shell("LANG=ja_JP.UTF-8", "direct '" + missing + "'");
    EXPECT_EQ(japanese.status, 1);
    EXPECT_EQ(japanese.err,
              "quintarel: " + missing + ": ﾌｧｲﾙ " + missing + " は開けません (見つかりません)\n");
    const auto english = shell("LANG=en_GB.UTF-8", "direct '" + missing + "'");
    EXPECT_EQ(english.status, 1);
    EXPECT_EQ(english.err,
              "quintarel: " + missing + ": cannot open file " + missing + ": not found\n");
    // LC_ALL comes before LANG; an empty value counts as unset.
    EXPECT_EQ(shell("LC_ALL=C LANG=ja_JP.UTF-8", "frobnicate").err,
              "quintarel: unknown command 'frobnicate' (see quintarel --help)\n");
    // An empty LC_ALL is skipped, so LC_MESSAGES=ja_JP wins over LANG=C.
    EXPECT_EQ(shell("LC_ALL= LC_MESSAGES=ja_JP LANG=C", "frobnicate").err,
              "quintarel: 'frobnicate' というコマンドはありません (quintarel --help を参照)\n");
    // With no locale variable set at all, the help is in English.
    EXPECT_EQ(shell("", "--help").out.rfind("quintarel turns a picture", 0), 0u);
    // The bare code "ja" is enough to choose Japanese.
    EXPECT_EQ(shell("LANG=ja", "--help").out.rfind("quintarel: 画像を", 0), 0u);
}

}  // namespace
}  // namespace quintarel::cli
