// What quintarel says about a picture it cannot read: wholly in the
// locale's language, naming what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "fixtures.h"
#include "png_writer.h"
#include "run_words.h"

namespace quintarel::cli {
namespace {

using namespace quintarel::testing;

// A file is judged by its content, not its extension: each case names what the file really is or
// why it cannot be read, in both languages.
TEST(PictureMessages, WhatIsWrongWithTheNamedFile) {
    TempDir dir;
    const auto pngBytes = encodePng(filledBitmap(8, 1, Red));
    writeFile(dir.file("png.bmp"), pngBytes);
    writeFile(dir.file("gif.png"), std::string("GIF89a\x08\x00\x01\x00\x00\x00\x00;", 14));
    writeFile(dir.file("jpeg.bmp"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11));
    writeFile(dir.file("bmp.png"), encodeBmp24(filledBitmap(8, 1, Red)));
    // Its content is a valid BMP, so the only fault left to report is the missing extension.
    writeFile(dir.file("noextension"), encodeBmp24(filledBitmap(8, 1, Red)));
    writeFile(dir.file("icon.ico"), iconFile(4, Red));
    std::filesystem::create_directory(dir.file("folder.bmp"));
    struct Case {
        std::vector<std::string> words;
        std::string en;
        std::string ja;
    };
    // d ends in a slash; the folder case below drops it with substr so the test folder itself is
    // passed as the picture.
    const std::string d = dir.path().string() + "/";
    const Case cases[] = {
        {{"direct", d + "png.bmp"},
         "is a PNG picture named .bmp",
         "PNG 画像に .bmp の名前が付いています"},
        {{"indexed", d + "bmp.png"},
         "is a BMP picture named .png",
         "BMP 画像に .png の名前が付いています"},
        {{"info", d + "gif.png"},
         "is a GIF picture named .png",
         "GIF 画像に .png の名前が付いています"},
        {{"export", d + "jpeg.bmp", "-o", d + "out.png"},
         "is a JPEG picture, which quintarel does not read",
         "JPEG 画像です。quintarel はこの形式を読みません"},
        {{"direct", d.substr(0, d.size() - 1)}, "is a folder", "フォルダーです"},
        {{"direct", d + "folder.bmp"}, "is a folder", "フォルダーです"},
        {{"direct", d + "noextension"}, "has no extension", "拡張子がありません"},
        {{"direct", d + "missing.png"},
         "cannot open file " + d + "missing.png: not found",
         "ﾌｧｲﾙ " + d + "missing.png は開けません (見つかりません)"},
        {{"direct", d + "icon.ico"},
         "icons and metafiles are shown but not listed",
         "ｱｲｺﾝとﾒﾀﾌｧｲﾙは表示できますが、リストにはできません"},
    };
    // Each case runs twice with the same words, once per language; the status is 1 both times and
    // only the message text changes.
    for (const auto& c : cases) {
        const std::string& picture = c.words[1];
        for (const auto language : {messages::Language::English, messages::Language::Japanese}) {
            const auto outcome = WordsRunner{language}(c.words);
            EXPECT_EQ(outcome.status, 1) << picture;
            const std::string& text = language == messages::Language::English ? c.en : c.ja;
            EXPECT_EQ(outcome.err, "quintarel: " + picture + ": " + text + "\n");
        }
    }
    // The export of the JPEG was refused before anything was written, so out.png was never made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
}

// Where the windows say only that the stream could not be read, quintarel
// says how the bitmap is broken, whether it reads the rows or the whole.
TEST(PictureMessages, WhatIsWrongWithABrokenBitmap) {
    // Five broken files are run through four commands in two languages, and each command must give
    // the same message for a given file and language.
    TempDir dir;
    const auto whole = encodeBmp24(filledBitmap(8, 2, Red));  // rows of 24 bytes from byte 54
    writeFile(dir.file("empty.bmp"), "");
    writeFile(dir.file("text.bmp"), "Rem a listing saved with the wrong name\nData 8,2\n");
    // The first 30 bytes end well before byte 54, where the rows begin, so the file stops inside
    // the headers.
    writeFile(dir.file("header.bmp"), std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30));
    // The bottom row whole, the top row (y 0) cut.
    writeFile(dir.file("pixels.bmp"), std::vector<std::uint8_t>(whole.begin(), whole.end() - 7));
    // The copy keeps every other byte valid, so the plane count is the file's only fault.
    auto planes = whole;
    planes[26] = 2;  // the info header's number of planes
    writeFile(dir.file("planes.bmp"), planes);
    struct Case {
        std::string file;
        std::string en;
        std::string ja;
    };
    const Case cases[] = {
        {"empty.bmp", "the bitmap file is empty", "ビットマップファイルが空です"},
        {"text.bmp", "not a bitmap: the signature is wrong",
         "BMP の署名 (BM) がありません。ビットマップではありません"},
        {"header.bmp", "the bitmap file is cut short in its header",
         "ビットマップファイルがヘッダーの途中で終わっています"},
        {"pixels.bmp", "the bitmap file is cut short in its pixels, in the row at y 0",
         "ビットマップファイルがピクセルデータの途中 (y 0 の行) で終わっています"},
        {"planes.bmp", "the bitmap image is invalid: 2 planes instead of 1",
         "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です (プレーン数が 1 ではなく 2 です)"},
    };
    for (const auto& c : cases)
        for (const char* command : {"direct", "indexed", "info", "palette"})
            for (const auto language :
                 {messages::Language::English, messages::Language::Japanese}) {
                const std::string picture = dir.file(c.file);
                // A fresh runner is built for each language, so the message language follows the
                // one passed in, not the machine's locale.
                const auto outcome = WordsRunner{language}({command, picture});
                EXPECT_EQ(outcome.status, 1) << command << " " << c.file;
                const std::string& text = language == messages::Language::English ? c.en : c.ja;
                EXPECT_EQ(outcome.err, "quintarel: " + picture + ": " + text + "\n") << command;
            }
}

TEST(PictureMessages, AFileThatMayNotBeReadSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read every file";
    TempDir dir;
    writeFile(dir.file("locked.bmp"), encodeBmp24(filledBitmap(8, 1, Red)));
    ::chmod(dir.file("locked.bmp").c_str(), 0);
    // Mode 0 removes every permission bit, so opening fails with permission denied rather than not
    // found; the message names the file twice, as the picture and as the file that could not be
    // opened.
    const auto outcome =
        WordsRunner{messages::Language::English}({"direct", dir.file("locked.bmp")});
    EXPECT_EQ(outcome.err, "quintarel: " + dir.file("locked.bmp") + ": cannot open file " +
                               dir.file("locked.bmp") + ": permission denied\n");
}

}  // namespace
}  // namespace quintarel::cli
