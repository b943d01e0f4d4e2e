#include "save_name.h"

#include <gtest/gtest.h>

namespace quintarel {
namespace {

TEST(NameToSave, AddsRtfUnlessTheNameEndsExactlyWithIt) {
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"/home/u/sprite.rtf", "/home/u/sprite.rtf"},
        {"/home/u/sprite", "/home/u/sprite.rtf"},
        {"/home/u/sprite.RTF", "/home/u/sprite.RTF.rtf"},
        {"/home/u/sprite.txt", "/home/u/sprite.txt.rtf"},
        {"/home/u/sprite.rtf ", "/home/u/sprite.rtf .rtf"},
        {"ab.rtf", "ab.rtf"},    // 6 bytes
        {"a.rtf", "a.rtf.rtf"},  // 5 bytes: not longer than 5
        {"絵.rtf", "絵.rtf"},    // one double-byte character makes 6
        {"ｴ.rtf", "ｴ.rtf.rtf"},  // half-width katakana is one byte
        {".rtf", ".rtf.rtf"},
    };
    for (const auto& c : cases) EXPECT_EQ(nameToSave(c.chosen), c.saved) << c.chosen;
}

}  // namespace
}  // namespace quintarel
