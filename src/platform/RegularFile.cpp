/*
 * Reads a size-capped file through open, which refuses anything that is not a regular file.
 */
#include "RegularFile.h"

namespace RegularFile {

QByteArray read(const QString &path, qint64 maxBytes, bool *ok)
{
    if (ok)
        *ok = false;
    QFile file;
    if (!open(&file, path))
        return {};
    QByteArray bytes = file.read(maxBytes + 1);
    // *ok stays true for an oversized file; only the returned length shows it.
    if (ok)
        *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace RegularFile
