/*
 * Checks programTitle against seven executable paths: the folder part is dropped, whether split by
 * "/" or "\", only the last extension goes ("Calbrey.old.exe" gives "Calbrey.old"), the rest after
 * the first character is lowered, and a leading-dot name stays whole.
 */
#include "program.h"

#include <gtest/gtest.h>

#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST(ProgramTitle, IsTheFileNameWithoutExtensionFirstCharacterKeptRestLowered) {
    struct Case {
        const char* executable;
        const char* title;
    } cases[] = {
        {"/work/build/bin/Calbrey", "Calbrey"},
        {"Velorin", "Velorin"},
        {"./VELORIN", "Velorin"},
        {"C:\\Tools\\CALBREY.EXE", "Calbrey"},
        {"calbrey", "calbrey"},
        {"/opt/q/Calbrey.old.exe", "Calbrey.old"},
        {"/opt/q/.hidden", ".hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(programTitle(QString::fromUtf8(c.executable))), c.title) << c.executable;
}

}  // namespace
}  // namespace quintarel::window
