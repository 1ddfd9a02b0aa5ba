// The parts of the iCalendar exchange that need no libical: files, limits, the summary.
#include "ICalendarFile.h"

#include "DataFile.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ICalendarFile {

QString unavailableText()
{
    return QCoreApplication::translate("ICalendarFile", "此版本不支持日历文件（iCalendar）。");
}

// Returns false only after write() or the atomic save has failed. A write() that was stopped
// through progress yields empty text, so nothing is saved, the older file at path stays, and
// *error keeps the message write() put there.
bool writeFile(const QString &path, const QList<Schedule> &schedules, const QDateTime &now, QString *error,
               const Progress &progress)
{
    const QByteArray text = write(schedules, now, error, progress);
    if (text.isEmpty())
        return false;
    // Checked to the last byte: a full disk keeps the older file and is said.
    QString reason;
    // The text is complete before the save starts. A failed save reports DataFile's reason
    // together with the path in one translated sentence.
    if (!DataFile::writeAtomically(path, text, &reason, DataFile::Access::UsersOwn)) {
        if (error)
            *error = QCoreApplication::translate("ICalendarFile", "无法写入文件“%1”：%2").arg(path, reason);
        return false;
    }
    return true;
}

ImportResult readFile(const QString &path, const QList<Schedule> &existing, const QDateTime &now,
                      const Progress &progress)
{
    ImportResult result;
    // In a build without libical the file is never opened. The result has ok false and the
    // standard message.
    if (!available()) {
        result.error = unavailableText();
        return result;
    }
    const QFileInfo info(path);
    // A path that does not exist passes this check and fails at open() below, which reports the
    // system's reason instead.
    if (info.exists() && !info.isFile()) {
        // A pipe or a device would block the reading for ever, or feed it without end.
        result.error = QCoreApplication::translate("ICalendarFile", "“%1”不是普通文件，无法导入。")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    QFile file;
    if (!RegularFile::open(&file, path)) {
        result.error = QCoreApplication::translate("ICalendarFile", "无法打开文件“%1”：%2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // The size is checked before reading: a huge file is refused without filling memory.
    if (file.size() > kMaxFileBytes) {
        result.error = QCoreApplication::translate("ICalendarFile", "文件太大（超过 %n MB），不像是日历文件。", nullptr,
                                                   kMaxFileMegabytes);
        return result;
    }
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes) {
        result.error = QCoreApplication::translate("ICalendarFile", "文件太大（超过 %n MB），不像是日历文件。", nullptr,
                                                   kMaxFileMegabytes);
        return result;
    }
    // read() checks the size again and runs the structural precheck before libical parses
    // anything.
    return read(text, existing, now, progress);
}

QString storedUid(const QString &uid)
{
    // A long UID becomes 64 hex digits of its SHA-256 plus "@long-uid". The same long UID gives
    // the same digest at every import, so it is recognised again.
    if (uid.size() <= Schedule::kMaxUid)
        return uid;
    return QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex())
        + u"@long-uid"_s;
}

QString summaryText(const ImportResult &result, int added)
{
    // A cancelled import has ok false and an empty error, so its summary is empty.
    if (!result.ok)
        return result.error;
    QStringList lines;
    lines << QCoreApplication::translate("ICalendarFile", "%1 新增，%2 更新，%3 未变。")
                 .arg(added)
                 .arg(result.updates.size())
                 .arg(result.unchanged);
    // How the events came in matters only where something came in.
    const bool changed = added > 0 || !result.updates.isEmpty();
    if (changed && result.kept > 0) {
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件按日历文件中的重复规则导入。", nullptr,
                                             result.kept);
    }
    if (changed && result.mapped > 0)
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件按原有的重复方式导入。", nullptr,
                                             result.mapped);
    if (changed && result.expanded > 0) {
        lines << QCoreApplication::translate(
                     "ICalendarFile", "%n 个事件的重复方式本程序无法表示，已按接下来的日期导入为 %1 条单日日程。",
                     nullptr, result.expanded)
                     .arg(result.occurrences);
    }
    if (result.duplicates > 0) {
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件在文件中重复出现，只导入了一次。", nullptr,
                                             result.duplicates);
    }
    if (result.past > 0)
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件已经过去，没有导入。", nullptr, result.past);
    if (result.unreadable > 0) {
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件缺少有效的时间，没有导入。", nullptr,
                                             result.unreadable);
    }
    // The file gave 30 schedules to add and the list took 25, so the line says five more were left
    // out.
    if (const int left = int(result.schedules.size()) - added; left > 0)
        lines << QCoreApplication::translate("ICalendarFile", "日程已达上限，另有 %n 条没有导入。", nullptr, left);
    return lines.join(u'\n');
}

} // namespace ICalendarFile
