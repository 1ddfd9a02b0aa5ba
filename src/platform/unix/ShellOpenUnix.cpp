// Freedesktop body: executables start themselves, launcher entries run their command.
#include "ShellOpen.h"

#include "DesktopEntry.h"
#include "RegularFile.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

QString cannotStart()
{
    return QCoreApplication::translate("DesktopOpen", "无法打开：程序无法启动");
}

// What the kernel would run itself: an ELF image or a script with an interpreter line. An
// execute bit alone is not enough (documents on FAT or NTFS mounts carry one too).
bool isRunnable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file;
    if (!RegularFile::open(&file, path))
        return false;
    const QByteArray head = file.read(4);
    return head.startsWith("\x7f"
                           "ELF")
        || head.startsWith("#!");
}

// On false, reason is what to tell the user (empty: told already).
bool launchEntry(const QString &path, const DesktopOpen::Failed &failed, QString *reason)
{
    const DesktopEntry entry = DesktopEntries::read(path);
    *reason = cannotStart();
    if (!entry.valid || entry.hidden)
        return false;
    if (entry.type == QLatin1String("Link")) {
        if (entry.url.isEmpty())
            return false;
        *reason = QString(); // told already
        return DesktopOpen::openUrl(QUrl::fromUserInput(entry.url), failed);
    }
    if (entry.type != QLatin1String("Application"))
        return false;
    QStringList command = DesktopEntries::commandLine(entry, path);
    if (command.isEmpty())
        return false;
    if (entry.terminal) {
        // Started without one, a terminal program runs unseen and waits for input for ever.
        const QStringList terminal = Terminal::command();
        if (terminal.isEmpty()) {
            *reason = QCoreApplication::translate("DesktopOpen", "无法打开：系统中没有可用的终端");
            return false;
        }
        command = terminal + command;
    }
    const QString program = command.takeFirst();
    QString workingDirectory = entry.workingDirectory;
    if (!workingDirectory.isEmpty() && !QFileInfo(workingDirectory).isDir())
        workingDirectory.clear();
    return QProcess::startDetached(program, command, workingDirectory);
}

} // namespace

namespace ShellOpen {

bool openPath(const QString &path, const DesktopOpen::Failed &failed)
{
    QString reason = cannotStart();
    bool started = false;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        reason = QCoreApplication::translate("DesktopOpen", "无法打开：文件不存在");
    } else if (DesktopEntries::isDesktopFile(path) && QFileInfo(path).isFile()) {
        started = launchEntry(path, failed, &reason);
    } else if (isRunnable(path)) {
        started = QProcess::startDetached(path, QStringList());
    } else {
        return DesktopOpen::openUrl(QUrl::fromLocalFile(path), failed);
    }
    if (!started && failed && !reason.isEmpty())
        failed(reason);
    return started;
}

} // namespace ShellOpen
