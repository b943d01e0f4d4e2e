/*
 * Checks startArgument, which reads the argument list with the program's own name first: one
 * further non-empty word is the picture file, an empty word counts as none, and two or more make
 * the list unusable. commandLineAnswer gives text only for --version, or --help or -h given as the
 * sole extra word, and otherwise nothing, leaving the arguments to the window.
 */
#include "start_argument.h"

#include <gtest/gtest.h>

#include <optional>

#include "messages.h"
#include "program.h"
#include "quintarel_version.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST(StartArgument, IsTheOneFileNamedAfterTheProgram) {
    EXPECT_EQ(startArgument({"Velorin"}).file, std::nullopt);
    EXPECT_TRUE(startArgument({"Velorin"}).usable);
    EXPECT_EQ(startArgument({"Velorin", "/home/u/sprite 1.bmp"}).file, "/home/u/sprite 1.bmp");
    EXPECT_EQ(startArgument({"Velorin", QString::fromUtf8("絵.bmp")}).file, "絵.bmp");
    // An empty word is taken as no file at all, not as a file with an empty name.
    EXPECT_EQ(startArgument({"Velorin", ""}).file, std::nullopt);  // an empty %f
    EXPECT_FALSE(startArgument({"Velorin", "a.bmp", "b.bmp"}).usable);
    EXPECT_EQ(messages::format(messages::WindowUsage.en, "Velorin"),
              "usage: Velorin [PICTURE-FILE]");
    EXPECT_EQ(messages::format(messages::WindowUsage.ja, "Velorin"),
              "使い方: Velorin [画像ファイル]");
}

TEST(StartArgument, HelpAndVersionAreAnsweredAloneOnly) {
    using messages::Language;
    const QString title = QStringLiteral("Velorin");
    EXPECT_EQ(commandLineAnswer({"Velorin", "--version"}, title, Language::English),
              "Velorin " QUINTAREL_VERSION "\n");
    EXPECT_EQ(commandLineAnswer({"Velorin", "--help"}, title, Language::English),
              "usage: Velorin [PICTURE-FILE]\n"
              "A picture file given is loaded as if chosen with the load button (画像読込).\n"
              "  --help      print this help and exit\n"
              "  --version   print the version and exit\n");
    // rfind with a start of 0 finds the prefix only at the very beginning, so comparing with 0
    // checks that the Japanese help starts with these lines.
    EXPECT_EQ(commandLineAnswer({"Velorin", "-h"}, title, Language::Japanese)
                  ->rfind("使い方: Velorin [画像ファイル]\n画像ファイルを指定すると", 0),
              0u);
    // A picture, nothing, or --help beside another word: the window's own business.
    for (const QStringList& words : {QStringList{"Velorin", "sprite.bmp"}, QStringList{"Velorin"},
                                     QStringList{"Velorin", "--help", "a.bmp"}})
        EXPECT_EQ(commandLineAnswer(words, title, Language::English), std::nullopt)
            << words.join(' ').toStdString();
}

}  // namespace
}  // namespace quintarel::window
