#pragma once
// Where the file dialogs start, for the rest of the run (nothing is written
// to disk): the open dialog in the folder of the last picture chosen in it
// (a typed name counts, loaded or not) or loaded otherwise, the save dialog
// in the folder last saved to or else that of the picture last loaded;
// either, the first time, in the current folder.

#include <QString>

namespace quintarel::window {

class RememberedFolders {
  public:
    QString openFolder() const;
    QString saveFolder() const;
    // The file a dialog returned.
    void pictureChosen(const QString& file);
    void pictureLoaded(const QString& file);
    void textSaved(const QString& file);

  private:
    QString picture_;  // last chosen or loaded
    QString loaded_;
    QString saved_;
};

}  // namespace quintarel::window
