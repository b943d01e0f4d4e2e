#pragma once
// The one local file a drop carries, if that is all it carries.

#include <QMimeData>
#include <optional>
#include <string>

namespace quintarel::window {

// The file's name as the file system spells it; nothing for several files,
// a URL that is no local file, or no file at all.
std::optional<std::string> droppedFile(const QMimeData* data);

}  // namespace quintarel::window
