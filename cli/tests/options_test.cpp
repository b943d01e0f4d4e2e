/*
 * Tests parseCommandLine, which turns the words after the program name, and optionally a language,
 * into a variant. The variant holds either a request for one command (DirectRequest,
 * IndexedRequest, …) or a Message with the text to print and the exit status, used for help,
 * version and usage errors. languageFor chooses that language from LC_ALL, LC_MESSAGES and LANG.
 * The tests cover option defaults, "-" as a stream, the one-line form of usage errors, and help
 * that names the same words and keeps the same layout in English and Japanese.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "language.h"

namespace quintarel::cli {
namespace {

TEST(ParseCommandLine, Direct) {
    const auto request =
        parseCommandLine({"direct", "--decimal", "--no-sprite", "-o", "out.txt", "a.bmp"});
    // get_if gives null when the variant holds a Message, for example on a usage error, so the
    // ASSERT stops the test before the pointer is used.
    const auto* direct = std::get_if<DirectRequest>(&request);
    ASSERT_NE(direct, nullptr);
    // --decimal clears hexadecimal, and --no-sprite clears sprite.
    EXPECT_FALSE(direct->options.hexadecimal);
    EXPECT_FALSE(direct->options.sprite);
    EXPECT_EQ(direct->outputs.output, "out.txt");
    EXPECT_EQ(direct->pictures, std::vector<std::string>{"a.bmp"});

    // Defaults are the windows' first check-box states.
    const auto plain = std::get<DirectRequest>(parseCommandLine({"direct", "a.bmp"}));
    EXPECT_TRUE(plain.options.hexadecimal);
    EXPECT_TRUE(plain.options.sprite);
    EXPECT_FALSE(plain.options.whiteTransparent);
    EXPECT_FALSE(plain.options.blackTransparent);
    // With no -o, output stays unset; "-o -" below leaves it unset in the same way.
    EXPECT_FALSE(plain.outputs.output);

    // "--" ends the options.
    EXPECT_EQ(std::get<DirectRequest>(parseCommandLine({"direct", "--", "-odd.bmp"})).pictures,
              std::vector<std::string>{"-odd.bmp"});
    // "-o -" is standard output; "-" is standard input, but not with --out-dir.
    EXPECT_FALSE(
        std::get<DirectRequest>(parseCommandLine({"direct", "-o", "-", "-"})).outputs.output);
    // IndexedRequest treats "-o -" the same way.
    EXPECT_FALSE(
        std::get<IndexedRequest>(parseCommandLine({"indexed", "-o", "-", "a.bmp"})).outputs.output);
    // With --out-dir, each output file is named after its picture, so "-" is refused. The message
    // is in English because the language is passed explicitly.
    EXPECT_EQ(std::get<Message>(parseCommandLine({"direct", "--out-dir", "d", "a.bmp", "-"},
                                                 messages::Language::English))
                  .text,
              "quintarel: standard input (-) does not go with --out-dir: it has no name to write "
              "under (see quintarel --help)\n");
}

TEST(ParseCommandLine, UsageErrorsAreOneLineWithStatusTwo) {
    // Each case must give a usage error. Among them: no words at all, two pictures for one -o, -o
    // with no value, --no-sprite with a transparency option, and export with no -o or no picture.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"direct"},
        {"direct", "-o", "x.txt", "a.bmp", "b.bmp"},
        {"direct", "--rtf", "a.bmp"},
        {"indexed", "--out-dir", "d", "-"},
        {"palette"},
        {"indexed", "--nearest", "a.bmp"},
        {"export", "--nearest", "a.bmp", "-o", "b.bmp"},
        {"direct", "--transparent-as", "grey", "a.bmp"},
        {"direct", "--hex", "a.bmp"},
        {"direct", "a.bmp", "-o"},
        {"direct", "--no-sprite", "--white-transparent", "a.bmp"},
        {"direct", "--no-sprite", "--black-transparent", "a.bmp"},
        {"export", "a.bmp"},
        {"export", "-o", "b.bmp"},
    };
    for (const auto& words : cases) {
        const auto request = parseCommandLine(words);
        const auto* message = std::get_if<Message>(&request);
        // Printing the first word points to the failing case; the empty case prints nothing.
        ASSERT_NE(message, nullptr) << (words.empty() ? "" : words[0]);
        EXPECT_EQ(message->status, 2);
        EXPECT_EQ(message->text.rfind("quintarel: ", 0), 0u);
        // The only newline is the last character, so every usage error is exactly one line.
        EXPECT_EQ(message->text.find('\n'), message->text.size() - 1);
    }
}

TEST(ParseCommandLine, HelpAndVersion) {
    // Help is a Message, not a request, and it exits with status 0.
    EXPECT_EQ(std::get<Message>(parseCommandLine({"--help"})).status, 0);
    EXPECT_EQ(std::get<Message>(parseCommandLine({"--version"})).text, "quintarel 1.0.0\n");
}

TEST(ParseCommandLine, HelpNamesEveryCommandAndOptionInBothLanguages) {
    // Every command, option, file extension and LC_MESSAGES must appear in the help in both
    // languages.
    const char* const words[] = {"direct",
                                 "indexed",
                                 "palette",
                                 "info",
                                 "export",
                                 "--help",
                                 "--version",
                                 "--decimal",
                                 "--no-sprite",
                                 "--white-transparent",
                                 "--black-transparent",
                                 "--reduce",
                                 "--addend",
                                 "--palette",
                                 "--nearest",
                                 "--quiet",
                                 "--out-dir",
                                 "--rtf",
                                 "-o FILE",
                                 "-o -",
                                 "--transparent-as",
                                 ".gpl",
                                 ".pal",
                                 ".hex",
                                 ".png",
                                 "LC_MESSAGES"};
    for (const auto language : {messages::Language::English, messages::Language::Japanese}) {
        const std::string help = std::get<Message>(parseCommandLine({"--help"}, language)).text;
        for (const char* word : words) EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

// The Japanese help is laid out as the English one: the same synopsis, and
// its blank lines and headings on the same lines.
TEST(ParseCommandLine, HelpHasOneLayoutInBothLanguages) {
    // Splits the help into lines; getline drops the final newline, so a trailing empty line is not
    // counted.
    const auto lines = [](messages::Language language) {
        std::vector<std::string> found;
        std::istringstream help(std::get<Message>(parseCommandLine({"--help"}, language)).text);
        for (std::string line; std::getline(help, line);) found.push_back(line);
        return found;
    };
    const auto english = lines(messages::Language::English);
    const auto japanese = lines(messages::Language::Japanese);
    // ASSERT, not EXPECT: the loop below indexes both vectors with the same i.
    ASSERT_EQ(japanese.size(), english.size());
    // The synopsis: from the first line naming quintarel to the last.
    std::size_t first = english.size(), last = 0;
    for (std::size_t i = 0; i < english.size(); ++i)
        if (english[i].rfind("  quintarel ", 0) == 0) {
            first = std::min(first, i);
            last = i;
        }
    // The synopsis must span at least two lines, or the range check below means nothing.
    ASSERT_LT(first, last);
    for (std::size_t i = 0; i < english.size(); ++i) {
        const std::string& en = english[i];
        const std::string& ja = japanese[i];
        // Blank lines and synopsis lines must match byte for byte; all other lines may be
        // translated.
        if (en.empty() || (i >= first && i <= last)) {
            EXPECT_EQ(ja, en) << "line " << i + 1;
        }
        // A heading ends with a colon and is not indented, in both.
        const bool enHeading = !en.empty() && en[0] != ' ' && en.back() == ':';
        const bool jaHeading = !ja.empty() && ja[0] != ' ' && ja.back() == ':';
        EXPECT_EQ(jaHeading, enHeading) << "line " << i + 1 << ": " << ja;
    }
}

TEST(ChooseLanguage, FirstSetVariableDecides) {
    using messages::Language;
    // A null pointer stands for an unset variable, and an empty string for one set to nothing.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language language;
    };
    // Worked rows: {"C","ja_JP","ja_JP"} gives English because LC_ALL is set and comes first.
    // {"","","ja_JP.eucJP"} skips both empty values, so LANG decides and its encoding does not
    // matter. "jp" is not "ja", so it gives English.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, "ja", "C", Language::Japanese},
        {"C", "ja_JP", "ja_JP", Language::English},
        {"", "", "ja_JP.eucJP", Language::Japanese},
        {"", "en_US", "ja_JP", Language::English},
        {nullptr, nullptr, "jp", Language::English},
    };
    // Streaming a null char pointer is undefined, so a null LANG is shown as "null".
    for (const auto& c : cases)
        EXPECT_EQ(languageFor(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lang ? c.lang : "null");
}

TEST(ParseCommandLine, UsageErrorsInEitherLanguage) {
    EXPECT_EQ(std::get<Message>(
                  parseCommandLine({"direct", "--hex", "a.bmp"}, messages::Language::English))
                  .text,
              "quintarel: unknown option '--hex' (see quintarel --help)\n");
    EXPECT_EQ(std::get<Message>(
                  parseCommandLine({"direct", "--hex", "a.bmp"}, messages::Language::Japanese))
                  .text,
              "quintarel: '--hex' というオプションはありません (quintarel --help を参照)\n");
    // The request carries the language on to the command.
    EXPECT_EQ(
        std::get<DirectRequest>(parseCommandLine({"direct", "a.bmp"}, messages::Language::English))
            .language,
        messages::Language::English);
}

}  // namespace
}  // namespace quintarel::cli
