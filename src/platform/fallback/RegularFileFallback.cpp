// Elsewhere (Windows too, whose pipes and devices live outside the folders the program reads):
// the path is checked, then opened.
#include "RegularFile.h"

#include <QFileInfo>

namespace RegularFile {

bool open(QFile *file, const QString &path, QIODevice::OpenMode extra)
{
    file->close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    file->setFileName(path);
    return file->open(QIODevice::ReadOnly | extra);
}

} // namespace RegularFile
