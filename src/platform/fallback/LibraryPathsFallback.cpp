/*
 * Paths go through Qt's file-name encoding; no iCal zone folder.
 */
#include "LibraryPaths.h"

#include <QFile>

QByteArray LibraryPaths::zipPath(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray LibraryPaths::icalZoneFolder()
{
    return QByteArray();
}
