// A program shortcut of the launcher page: the text under the icon, the file it opens, its icon.
#pragma once

#include "DesktopOpen.h"

#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QString>

struct ProgramEntry
{
    QString name; // empty: no entry, never placed or stored
    QString path;
    QPixmap icon;
    // Not found when the list was read (an unmounted drive, a share offline): kept, shown grey.
    bool missing = false;
};

// The name a file gets when the user gives none: a launcher entry's own (Chinese when it
// has one) name, otherwise the file name with its extension.
QString defaultProgramName(const QString &path);

// An entry for path with the file's first large icon (fallbackImage when it has none), named
// name or, when that is empty, defaultProgramName(path). Empty when path is not absolute or
// nothing (no file, no folder) exists there.
ProgramEntry makeProgramEntry(const QString &name, const QString &path, const QString &fallbackImage);

// A path as lup.dat holds it, made absolute: a relative one (as the program this one replaces
// wrote them) is taken from the folder of this program's executable.
QString storedProgramPath(const QString &stored);

// An entry read from the list: like makeProgramEntry, but one whose file is missing is kept,
// marked missing, with fallbackImage (the drive may come back). Empty only without a path. A
// relative path is made absolute by storedProgramPath.
ProgramEntry storedProgramEntry(const QString &name, const QString &path, const QString &fallbackImage);

// The user programs stored in lup.dat at path, named as the grid names them, without icons; only
// those that exist. Empty when the file is missing, unreadable or over the grid's limit.
QList<ProgramEntry> readStoredPrograms(const QString &path);

// Starts the program, tool or document at path as a click on its cell does, and counts the
// opening for the search box's ranking. False when nothing started (failed hears why); a
// relative path or a missing file never starts.
bool openProgram(const QString &path, const DesktopOpen::Failed &failed = {});
// How the usage counts know the program at path.
QString programUsageKey(const QString &path);

Q_DECLARE_METATYPE(ProgramEntry)
