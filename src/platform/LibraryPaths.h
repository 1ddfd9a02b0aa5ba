// File names for C libraries that open files by narrow (char) paths, spelled as each library
// reads them on this system.
#pragma once

#include <QByteArray>
#include <QString>

namespace LibraryPaths {

// A path for libzip: UTF-8 on Windows, where libzip widens the name itself; the file system's
// encoding elsewhere.
QByteArray zipPath(const QString &path);

// The folder libical reads its zone files from where the system has no tz database (the copy
// the program carries), in the encoding libical opens it with; empty where the system's serves.
QByteArray icalZoneFolder();

} // namespace LibraryPaths
