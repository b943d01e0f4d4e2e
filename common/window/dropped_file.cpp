/*
 * Turns a drop's data into one local file name in the file system's encoding, refusing several
 * URLs, non-local ones and empty paths.
 */
#include "dropped_file.h"

#include <QFile>
#include <QList>
#include <QUrl>

namespace quintarel::window {

std::optional<std::string> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    const QString file = urls.first().toLocalFile();
    if (file.isEmpty()) return std::nullopt;
    return QFile::encodeName(file).toStdString();
}

}  // namespace quintarel::window
