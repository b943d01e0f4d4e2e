/*
 * Walks RememberedFolders through one sequence: both folders start at the current directory; a
 * chosen name, even one that does not exist, moves the open folder but not the save folder; a
 * loaded picture moves the open folder and, until text is saved, the save folder too; saved text
 * moves the save folder.
 */
#include "remembered_folders.h"

#include <gtest/gtest.h>

#include <QDir>

#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST(RememberedFolders, OpenInTheLastPicturesFolderSaveInTheLastSavedToOrElseThatOne) {
    RememberedFolders folders;
    EXPECT_EQ(folders.openFolder(), QDir::currentPath());
    EXPECT_EQ(folders.saveFolder(), QDir::currentPath());
    folders.pictureChosen("/data/sprites/hero.bmp");
    folders.pictureLoaded("/data/sprites/hero.bmp");
    EXPECT_EQ(folders.openFolder(), "/data/sprites");
    EXPECT_EQ(folders.saveFolder(), "/data/sprites");
    folders.pictureChosen("/data/more/typed-but-missing.bmp");  // a typed name counts
    EXPECT_EQ(folders.openFolder(), "/data/more");
    EXPECT_EQ(folders.saveFolder(), "/data/sprites");  // the picture still loaded
    folders.pictureLoaded("/data/dropped/villain.bmp");
    EXPECT_EQ(folders.openFolder(), "/data/dropped");
    folders.textSaved("/data/listings/hero.rtf");
    EXPECT_EQ(folders.saveFolder(), "/data/listings");
}

}  // namespace
}  // namespace quintarel::window
