// The parts of the iCalendar exchange that need no libical: files, limits, the summary.
#include "ICalendarFile.h"

#include "DataFile.h"

#include <QCoreApplication>
#include <QFile>

namespace ICalendarFile {

QString unavailableText()
{
    return QCoreApplication::translate("ICalendarFile", "此版本不支持日历文件（iCalendar）。");
}

bool writeFile(const QString &path, const QList<Schedule> &schedules, const QDateTime &now, QString *error)
{
    const QByteArray text = write(schedules, now, error);
    if (text.isEmpty())
        return false;
    // Checked to the last byte: a full disk keeps the older file and is said.
    QString reason;
    if (!DataFile::writeAtomically(path, text, &reason, DataFile::Access::UsersOwn)) {
        if (error)
            *error = QCoreApplication::translate("ICalendarFile", "无法写入文件“%1”：%2").arg(path, reason);
        return false;
    }
    return true;
}

ImportResult readFile(const QString &path, const QList<Schedule> &existing, const QDateTime &now)
{
    ImportResult result;
    if (!available()) {
        result.error = unavailableText();
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("ICalendarFile", "无法打开文件“%1”：%2")
                           .arg(path, file.errorString());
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
    return read(text, existing, now);
}

QString summaryText(const ImportResult &result, int added)
{
    if (!result.ok)
        return result.error;
    QStringList lines;
    lines << QCoreApplication::translate("ICalendarFile", "新增 %n 条日程。", nullptr, added);
    if (result.mapped > 0)
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件按原有的重复方式导入。", nullptr,
                                             result.mapped);
    if (result.expanded > 0) {
        lines << QCoreApplication::translate(
                     "ICalendarFile", "%n 个事件的重复方式本程序无法表示，已按接下来的日期导入为 %1 条单日日程。",
                     nullptr, result.expanded)
                     .arg(result.occurrences);
    }
    if (result.duplicates > 0) {
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件以前已经导入，没有重复添加。", nullptr,
                                             result.duplicates);
    }
    if (result.past > 0)
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件已经过去，没有导入。", nullptr, result.past);
    if (result.unreadable > 0) {
        lines << QCoreApplication::translate("ICalendarFile", "%n 个事件缺少有效的时间，没有导入。", nullptr,
                                             result.unreadable);
    }
    if (const int left = int(result.schedules.size()) - added; left > 0)
        lines << QCoreApplication::translate("ICalendarFile", "日程已达上限，另有 %n 条没有导入。", nullptr, left);
    return lines.join(u'\n');
}

} // namespace ICalendarFile
