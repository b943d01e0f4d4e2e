// The replacing writer's promises that hold on every system (POSIX and
// Windows alike); file_writer_test.cpp has the POSIX-only ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_writer.h"
#include "fixtures.h"
#include "platform_error.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

TEST(ReplacingFileEverywhere, ReplacesAFileThatIsThereWithOtherBytesAndLeavesNoTemporary) {
    TempDir dir;
    const std::string target = dir.file("listing.txt");
    // Longer, shorter and equal in length to what is there.
    for (const std::string bytes : {"Data 1\n", "Data 1,2,3,4,5,6\n", "Data 9\n", "Data 8\n"}) {
        writeFileReplacing(target, bytes);
        EXPECT_EQ(readFile(target), bytes);
    }
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplacingFileEverywhere, AFileGivenUpLeavesTheTargetAsItWas) {
    TempDir dir;
    const std::string target = dir.file("listing.txt");
    writeFile(target, "old\n");
    {
        ReplacingFile file(target);
        file.write("new, never committed\n");
    }
    {
        ReplacingFile file(target);
        file.write("new, given up\n");
        file.abort();
        file.abort();
    }
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ReplacingFileEverywhere, AFolderOrAMissingFolderIsRefused) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    for (const std::string& target : {dir.file("sub"), dir.file("missing/listing.txt")})
        EXPECT_THROW(writeFileReplacing(target, "x"), PlatformError) << target;
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace quintarel
