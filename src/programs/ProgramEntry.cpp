#include "ProgramEntry.h"

#include "DataFile.h"
#include "DesktopEntry.h"
#include "FileIcon.h"
#include "ShellOpen.h"
#include "UsageCounts.h"
#include "XmlText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// As ProgramTableWidget::kMaxUserPrograms: a longer file is refused whole by the grid too.
constexpr int kMaxStoredPrograms = 1000;
} // namespace

QString defaultProgramName(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile() && DesktopEntries::isDesktopFile(path)) {
        const DesktopEntry entry = DesktopEntries::read(path);
        if (entry.valid && !entry.name.isEmpty())
            return entry.name;
    }
    return info.fileName();
}

ProgramEntry makeProgramEntry(const QString &name, const QString &path, const QString &fallbackImage)
{
    // Folders count as existing: the user may keep one in the grid to open it. A relative path
    // would depend on the folder the program happens to start in.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return ProgramEntry();
    // A file name may hold characters a data file cannot (legal on Linux); stored cleaned, the
    // path would lead nowhere after the next start, so such a file is not taken.
    if (XmlText::clean(path) != path)
        return ProgramEntry();
    ProgramEntry entry;
    // Names come from editors, file names and desktop entries; one line, storable.
    entry.name = XmlText::cleanLine(name.isEmpty() ? defaultProgramName(path) : name);
    entry.path = path;
    entry.icon = FileIcon::firstLargeIcon(path);
    if (entry.icon.isNull())
        entry.icon = QPixmap(fallbackImage);
    return entry;
}

QString storedProgramPath(const QString &stored)
{
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    // The program this one replaces started programs with relative paths from its own folder,
    // where an installation over it puts this executable too. Resolved once, saved absolute: the
    // folder this process happens to start in never decides what a click runs.
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QDir::fromNativeSeparators(stored)));
}

ProgramEntry storedProgramEntry(const QString &name, const QString &storedPath, const QString &fallbackImage)
{
    // A path the file cannot hold as it is would lead somewhere else after the next start.
    if (storedPath.isEmpty() || XmlText::clean(storedPath) != storedPath)
        return ProgramEntry();
    const QString path = storedProgramPath(storedPath);
    ProgramEntry entry = makeProgramEntry(name, path, fallbackImage);
    if (!entry.name.isEmpty())
        return entry;
    entry.path = path;
    entry.missing = !QDir::isAbsolutePath(path) || !QFileInfo::exists(path);
    entry.name = XmlText::cleanLine(name.isEmpty() ? QFileInfo(path).fileName() : name);
    if (entry.name.isEmpty())
        entry.name = XmlText::cleanLine(path);
    entry.icon = QPixmap(fallbackImage);
    return entry;
}

QList<ProgramEntry> readStoredPrograms(const QString &path)
{
    QList<ProgramEntry> entries;
    XmlNode root;
    if (DataFile::load(path, DataFile::limits(kMaxStoredPrograms), &root, DataFile::Reader::Viewer) != DataFile::Loaded)
        return entries;
    const XmlNode *program = root.child(u"program");
    if (!program)
        return entries;
    for (const XmlNode &p : program->children) {
        const QString file = storedProgramPath(p.attribute(u"path"));
        if (file.isEmpty() || !QFileInfo::exists(file) || XmlText::clean(file) != file)
            continue;
        const QString name = p.attribute(u"name");
        entries.append({XmlText::cleanLine(name.isEmpty() ? defaultProgramName(file) : name), file, QPixmap()});
    }
    return entries;
}

bool openProgram(const QString &path, const DesktopOpen::Failed &failed)
{
    // Relative to nothing, a path would run whatever the working folder holds under that name.
    if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path)) {
        if (failed)
            failed(QCoreApplication::translate("ProgramEntry", "文件不存在：%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!ShellOpen::openPath(path, failed))
        return false;
    UsageCounts::recordOpened(programUsageKey(path));
    return true;
}

QString programUsageKey(const QString &path)
{
    return u"program:"_s + path;
}
