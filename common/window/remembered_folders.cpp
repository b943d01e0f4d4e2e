/*
 * Keeps three folder paths for the run and answers each dialog's start folder from them, falling
 * back to the current folder while the relevant ones are empty.
 */
#include "remembered_folders.h"

#include <QDir>
#include <QFileInfo>

namespace quintarel::window {

namespace {

QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

QString RememberedFolders::openFolder() const {
    return picture_.isEmpty() ? QDir::currentPath() : picture_;
}

QString RememberedFolders::saveFolder() const {
    if (!saved_.isEmpty()) return saved_;
    return loaded_.isEmpty() ? QDir::currentPath() : loaded_;
}

void RememberedFolders::pictureChosen(const QString& file) { picture_ = folderOf(file); }

void RememberedFolders::pictureLoaded(const QString& file) {
    picture_ = folderOf(file);
    // A load moves both the open folder and the save dialog's fallback; a choice in the open
    // dialog moves only the open folder.
    loaded_ = picture_;
}

void RememberedFolders::textSaved(const QString& file) { saved_ = folderOf(file); }

}  // namespace quintarel::window
