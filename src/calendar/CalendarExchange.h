// The user's side of calendar files: 导出日程… and 导入日程… with their file dialogs and messages.
#pragma once

#include "ICalendarFile.h"

#include <QString>

class QWidget;
class ScheduleMgr;

namespace CalendarExchange {

// Reading or writing in the worker shows its progress (with 取消) after this long.
constexpr int kProgressDelayMs = 500;
// And stops after this long: a file within the limits takes a few seconds.
constexpr qint64 kTimeLimitMs = 120'000;

// Asks where to save and writes every schedule there; tells the user how it went.
void exportSchedules(QWidget *parent, const ScheduleMgr &scheduleMgr);
// Asks for a calendar file and imports it (importFile).
void importSchedules(QWidget *parent, ScheduleMgr *scheduleMgr);
// Adds what the file at path holds through the manager's usual add path and shows the summary.
// Returns the summary (or the reason nothing was added).
QString importFile(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path);
// The file at path read against the manager's schedules in a worker thread, the event loop
// running meanwhile (importFile's first half).
ICalendarFile::ImportResult readInWorker(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path);
// Puts result into the list: changed schedules replaced in place, new ones added. Returns how
// many were added.
int apply(ScheduleMgr *scheduleMgr, const ICalendarFile::ImportResult &result);

} // namespace CalendarExchange
