#pragma once
// What the command tests share: a folder of the test's own with bitmaps
// written into it, and quintarel's words run in process.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bmp_writer.h"
#include "fixtures.h"
#include "run_words.h"

namespace quintarel::cli {

// Japanese, as the parser gives by default.
inline const WordsRunner runWords{messages::Language::Japanese};

class CommandsTest : public ::testing::Test {
  protected:
    std::string picture(std::string_view name, const WorkingPicture& bitmap) {
        auto path = dir.file(name);
        testing::writeFile(path, encodeBmp24(bitmap));
        return path;
    }
    testing::TempDir dir;
};

// The indexed command, info and export with reductions.
using IndexedCommandTest = CommandsTest;

namespace pictures {
using namespace quintarel::testing;
inline const WorkingPicture EightByOne =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}});
inline const WorkingPicture EightByTwo =
    bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black},
                    {White, White, Red, Red, Blue, Blue, Black, Black}});
}  // namespace pictures
using pictures::EightByOne;
using pictures::EightByTwo;

}  // namespace quintarel::cli
