#include "file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

TEST(SameFile, ByDeviceAndInodeNotBySpelling) {
    TempDir dir;
    const auto picture = dir.file("picture.bmp");
    writeFile(picture, "BM");
    writeFile(dir.file("copy.bmp"), "BM");
    // Windows may refuse symbolic links to a user without the right to make them.
    std::error_code noLinks;
    std::filesystem::create_symlink(picture, dir.file("link.txt"), noLinks);
    std::filesystem::create_hard_link(picture, dir.file("hard.txt"));
    std::filesystem::create_directory(dir.file("sub"));
    struct Case {
        std::string other;
        bool same;
    };
    const Case cases[] = {
        {picture, true},
        {dir.file("sub/../picture.bmp"), true},
        {dir.file("link.txt"), !noLinks},
        {dir.file("hard.txt"), true},
        {dir.file("copy.bmp"), false},     // equal bytes, another file
        {dir.file("missing.txt"), false},  // nothing there yet
    };
    for (const auto& c : cases) EXPECT_EQ(sameFile(picture, c.other), c.same) << c.other;
    // Another file of the same folder, whatever the system numbers files by.
    EXPECT_NE(fileIdentity(picture), fileIdentity(dir.file("copy.bmp")));
    EXPECT_FALSE(sameFile(dir.file("missing.txt"), dir.file("missing.txt")));
    EXPECT_FALSE(sameFile("", ""));
}

}  // namespace
}  // namespace quintarel
