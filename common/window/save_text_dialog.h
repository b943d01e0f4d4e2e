#pragma once
// The save dialog: the one RTF filter, no default suffix, no question
// before replacing a file (the save replaces it only by a complete one), no
// read-only box.

#include "file_dialog.h"

namespace quintarel::window {

class SaveTextDialog : public FileDialog {
    Q_OBJECT
  public:
    explicit SaveTextDialog(QWidget* parent = nullptr);
};

}  // namespace quintarel::window
