#include "CalendarExchange.h"

#include "FileDialogs.h"
#include "ICalendarFile.h"
#include "MyMessageBox.h"
#include "ScheduleMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace CalendarExchange {

namespace {

void tell(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    MyMessageBox box(parent);
    box.showMessage(icon, title, text, QMessageBox::Ok);
}

} // namespace

void exportSchedules(QWidget *parent, const ScheduleMgr &scheduleMgr)
{
    const QString title = QCoreApplication::translate("CalendarExchange", "导出日程");
    if (!ICalendarFile::available()) {
        tell(parent, QMessageBox::Information, title, ICalendarFile::unavailableText());
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(
        QCoreApplication::translate("CalendarExchange", "日程.ics"));
    const QString path = FileDialogs::saveFileName(
        parent, title, suggested, QCoreApplication::translate("CalendarExchange", "日历文件 (*.ics)"), nullptr);
    if (path.isEmpty())
        return;
    QString error;
    if (!ICalendarFile::writeFile(path, scheduleMgr.schedules(), scheduleMgr.currentDateTime(), &error)) {
        tell(parent, QMessageBox::Warning, title, error);
        return;
    }
    tell(parent, QMessageBox::Information, title,
         QCoreApplication::translate("CalendarExchange", "已将 %n 条日程导出到“%1”。", nullptr,
                                     int(scheduleMgr.schedules().size()))
             .arg(QDir::toNativeSeparators(path)));
}

void importSchedules(QWidget *parent, ScheduleMgr *scheduleMgr)
{
    const QString title = QCoreApplication::translate("CalendarExchange", "导入日程");
    if (!ICalendarFile::available()) {
        tell(parent, QMessageBox::Information, title, ICalendarFile::unavailableText());
        return;
    }
    const QString path = FileDialogs::openFileName(
        parent, title, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    if (!path.isEmpty())
        importFile(parent, scheduleMgr, path);
}

QString importFile(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path)
{
    const ICalendarFile::ImportResult result =
        ICalendarFile::readFile(path, scheduleMgr->schedules(), scheduleMgr->currentDateTime());
    const int added = result.ok ? scheduleMgr->addSchedules(result.schedules) : 0;
    const QString summary = ICalendarFile::summaryText(result, added);
    tell(parent, result.ok ? QMessageBox::Information : QMessageBox::Warning,
         QCoreApplication::translate("CalendarExchange", "导入日程"),
         result.ok ? summary
                   : QCoreApplication::translate("CalendarExchange", "没有导入任何日程。%1").arg(summary));
    return summary;
}

} // namespace CalendarExchange
