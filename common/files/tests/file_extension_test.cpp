/*
 * Checks, case by case, that fileExtension returns the text after the last dot of the last
 * component, with slash or backslash ending a folder and case kept, and that lowerExtension folds
 * only ASCII letters.
 */
#include "file_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quintarel {
namespace {

TEST(FileExtension, TextAfterTheLastDotOfTheLastComponent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"sprite.bmp", "bmp"}, {"dir/sprite.BMP", "BMP"}, {"a.b.c.Gif", "Gif"},
        {"dir.d/noext", ""},   {"dir.d\\noext", ""},      {"noext", ""},
        {"ends.", ""},         {".bmp", "bmp"},           {"", ""},
    };
    // A leading dot counts: ".bmp" gives "bmp", while a trailing dot or a dot in a folder's name
    // gives nothing.
    for (const auto& [name, extension] : cases) EXPECT_EQ(fileExtension(name), extension) << name;
}

TEST(FileExtension, LowerCaseFoldsAsciiLettersOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SPRITE.BMP", "bmp"},        {"a.PnG", "png"}, {"Dir.RTF/x.Rtf", "rtf"}, {"noext", ""},
        {"x.b\xC3\x89", "b\xC3\x89"},  // UTF-8 bytes stay
        {"x.@[`{", "@[`{"},            // the bytes beside the letters stay
    };
    for (const auto& [name, extension] : cases) EXPECT_EQ(lowerExtension(name), extension) << name;
    EXPECT_EQ(lowerAscii("AZaz09"), "azaz09");
}

}  // namespace
}  // namespace quintarel
