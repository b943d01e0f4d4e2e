#pragma once
// Where the file dialogs start, for the rest of the run (nothing is written
// to disk): the open dialog in the folder of the last picture chosen (typed
// names included), the save dialog in the folder last saved to or else that
// of the last picture; either, the first time, in the current folder.

#include <QString>

namespace quintarel::window {

class RememberedFolders {
  public:
    QString openFolder() const;
    QString saveFolder() const;
    // The file a dialog returned.
    void pictureChosen(const QString& file);
    void textSaved(const QString& file);

  private:
    QString picture_;
    QString saved_;
};

}  // namespace quintarel::window
