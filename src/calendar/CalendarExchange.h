// The user's side of calendar files: 导出日程… and 导入日程… with their file dialogs and messages.
#pragma once

#include <QString>

class QWidget;
class ScheduleMgr;

namespace CalendarExchange {

// Asks where to save and writes every schedule there; tells the user how it went.
void exportSchedules(QWidget *parent, const ScheduleMgr &scheduleMgr);
// Asks for a calendar file and imports it (importFile).
void importSchedules(QWidget *parent, ScheduleMgr *scheduleMgr);
// Adds what the file at path holds through the manager's usual add path and shows the summary.
// Returns the summary (or the reason nothing was added).
QString importFile(QWidget *parent, ScheduleMgr *scheduleMgr, const QString &path);

} // namespace CalendarExchange
