#include "LibraryPaths.h"

#include <QCoreApplication>
#include <QDir>

QByteArray LibraryPaths::zipPath(const QString &path)
{
    return path.toUtf8();
}

QByteArray LibraryPaths::icalZoneFolder()
{
    // No tzfile database here: libical reads the zone files the program carries, and opens them
    // through the ANSI code page.
    const QString zones = QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/zoneinfo");
    return QDir::toNativeSeparators(zones).toLocal8Bit();
}
